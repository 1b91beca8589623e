# Checks the package tests share.
#   OUT: their scratch folder; LAUNCHER: what runs a foreign binary, if any;
#   APP_ID: the desktop entry's id; ICON_SIZES: the sizes of its PNG icons;
#   METAINFO: whether the build made the AppStream metadata.

function(expect_in text what)
  if(NOT text MATCHES "${what}")
    message(FATAL_ERROR "package lacks ${what}:\n${text}")
  endif()
endfunction()

# The installed program answers a year.
function(expect_answers program)
  file(WRITE ${OUT}/year "20\n5\n")
  execute_process(COMMAND ${LAUNCHER} ${program}
    INPUT_FILE ${OUT}/year OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  expect_in("${out}" "Il giorno di Natale dell'anno 2005 e' stato domenica\\.")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} exited with ${rc}")
  endif()
endfunction()

# What a desktop reads, below a package's share folder: the entry, the
# AppStream metadata and the icons, as patterns for expect_in.
function(desktop_files out share)
  string(REPLACE "." "\\." id "${APP_ID}")
  set(files ${share}/applications/${id}\\.desktop
    ${share}/icons/hicolor/scalable/apps/${id}\\.svg)
  if(METAINFO)
    list(APPEND files ${share}/metainfo/${id}\\.metainfo\\.xml)
  endif()
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND files ${share}/icons/hicolor/${size}x${size}/apps/${id}\\.png)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Whether an ELF program is linked dynamically (it names an interpreter) or
# statically (it names none, and no library either), as <how> says; either
# way position-independent, so that it is loaded at another address at each
# run.
function(expect_linking program how)
  find_program(READELF readelf REQUIRED)
  execute_process(COMMAND ${READELF} --file-header --program-headers --dynamic
      ${program}
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  if(headers MATCHES "INTERP")
    set(linked dynamic)
  elseif(headers MATCHES "\\(NEEDED\\)")
    set(linked "statically, yet naming libraries")
  else()
    set(linked static)
  endif()
  if(NOT linked STREQUAL how)
    message(FATAL_ERROR "${program} is linked ${linked}, expected ${how}")
  elseif(NOT headers MATCHES "Type: +DYN ")
    string(REGEX MATCH "Type: +[^\n]*" type "${headers}")
    message(FATAL_ERROR "${program} is not position-independent (${type})")
  endif()
endfunction()

# A packed program is stripped as dh_strip strips it: no symbols, nor the
# compilers' names (.comment) nor unallocated notes (.note).
function(expect_stripped program)
  find_program(READELF readelf REQUIRED)
  execute_process(COMMAND ${READELF} --section-headers --wide ${program}
    OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  foreach(section .symtab .comment .note)
    string(REPLACE "." "\\." pattern "${section}")
    if(sections MATCHES "] ${pattern} ")
      message(FATAL_ERROR "${program} still has its ${section} section")
    endif()
  endforeach()
endfunction()
