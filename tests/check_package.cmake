cmake_minimum_required(VERSION 3.25)
# Builds the packages of one build tree into a scratch folder and checks that
# they hold what a user installs, and that the installed program answers.
#   -DCPACK_CONFIG=<build>/CPackConfig.cmake -DOUT=<scratch> -DKIND=linux|windows
#   [-DLAUNCHER=<program that runs a foreign binary>]
#   Linux: -DDEB=ON|OFF (whether a .deb is made) -DAPP_ID=<desktop entry id>
#   -DICON_SIZES=<sizes of the PNG icons>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG} -B ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

if(KIND STREQUAL "windows")
  file(GLOB zip ${OUT}/*-win64.zip)
  if(NOT zip)
    message(FATAL_ERROR "no win64 zip in ${OUT}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
  foreach(file /bin/christmas_day\\.exe /README\\.md /LICENSE)
    expect_in("${listing}" "${file}\n")
  endforeach()
  message(STATUS "${zip}:\n${listing}")
  # The installer, where makensis is installed; and the same program packed
  # as an older version, which the installer tests install first.
  include(${CPACK_CONFIG})
  if(NOT CPACK_GENERATOR MATCHES "NSIS")
    return()
  endif()
  file(GLOB installer ${OUT}/*-win64.exe)
  if(NOT installer)
    message(FATAL_ERROR "no installer in ${OUT}")
  endif()
  file(SIZE ${installer} size)
  message(STATUS "${installer}: ${size} bytes")
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG}
      -G NSIS -B ${OUT}/older -D CPACK_PACKAGE_VERSION=0.9.0
      -D CPACK_PACKAGE_FILE_NAME=christmas_day-0.9.0-win64
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack of the older installer failed:\n${log}")
  endif()
  return()
endif()

file(GLOB deb ${OUT}/*.deb)
file(GLOB tgz ${OUT}/*.tar.gz)
if(NOT tgz OR (DEB AND NOT deb))
  message(FATAL_ERROR "expected a .tar.gz and, with DEB, a .deb in ${OUT}")
endif()

# Whether an ELF program is linked dynamically (it names an interpreter).
find_program(READELF readelf REQUIRED)
function(expect_linking program how)
  execute_process(COMMAND ${READELF} --program-headers ${program}
    OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${program}")
  endif()
  if(headers MATCHES "INTERP")
    set(linked dynamic)
  else()
    set(linked static)
  endif()
  if(NOT linked STREQUAL how)
    message(FATAL_ERROR "${program} is linked ${linked}, expected ${how}")
  endif()
endfunction()

# The archive: the self-contained program, its documents, manual pages and
# what a desktop reads.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${tgz} OUTPUT_VARIABLE listing)
desktop_files(tgz_desktop /share)
foreach(file /bin/christmas_day /share/doc/christmas_day/README\\.md
    /share/doc/christmas_day/LICENSE /share/man/man1/christmas_day\\.1
    /share/man/it/man1/christmas_day\\.1 ${tgz_desktop})
  expect_in("${listing}" "${file}\n")
endforeach()
file(MAKE_DIRECTORY ${OUT}/tgz)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${tgz}
  WORKING_DIRECTORY ${OUT}/tgz)
file(GLOB_RECURSE tgz_program ${OUT}/tgz/*/bin/christmas_day)
expect_linking(${tgz_program} static)
expect_answers(${tgz_program})
if(NOT DEB)
  message(STATUS "${tgz}: contents as expected, the program answers")
  return()
endif()

# The Debian package: linked to the system's runtimes, with the licence in
# its copyright file, compressed manual pages and changelog, and what a
# desktop reads.
find_program(DPKG_DEB dpkg-deb REQUIRED)
execute_process(COMMAND ${DPKG_DEB} --field ${deb} Package OUTPUT_VARIABLE name)
string(STRIP "${name}" name)
if(NOT name STREQUAL "christmas-day")
  message(FATAL_ERROR "unexpected package name '${name}'")
endif()
execute_process(COMMAND ${DPKG_DEB} --contents ${deb} OUTPUT_VARIABLE listing)
desktop_files(deb_desktop /usr/share)
foreach(file /usr/bin/christmas_day /usr/share/doc/christmas-day/copyright
    /usr/share/doc/christmas-day/changelog\\.gz
    /usr/share/doc/christmas-day/README\\.md
    /usr/share/man/man1/christmas_day\\.1\\.gz
    /usr/share/man/it/man1/christmas_day\\.1\\.gz ${deb_desktop})
  expect_in("${listing}" " \\.${file}\n")
endforeach()
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${OUT}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed on ${deb}")
endif()
file(READ ${OUT}/root/usr/share/doc/christmas-day/copyright copyright)
expect_in("${copyright}" "\nLicense: Expat\n Permission is hereby granted")
expect_linking(${OUT}/root/usr/bin/christmas_day dynamic)
expect_answers(${OUT}/root/usr/bin/christmas_day)
message(STATUS "${deb} and ${tgz}: contents as expected, both programs answer")
