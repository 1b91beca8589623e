# Checks the package tests share.
#   OUT: their scratch folder; LAUNCHER: what runs a foreign binary, if any;
#   APP_ID: the desktop entry's id; ICON_SIZES: the sizes of its PNG icons.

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
    ${share}/metainfo/${id}\\.metainfo\\.xml
    ${share}/icons/hicolor/scalable/apps/${id}\\.svg)
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND files ${share}/icons/hicolor/${size}x${size}/apps/${id}\\.png)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
