cmake_minimum_required(VERSION 3.25)
# The Debian package made by the package test: linked to the system's
# runtimes, with the licence in its copyright file, compressed manual pages
# and changelog, and what a desktop reads. It is unpacked into <scratch>/root,
# where the installed program answers a year (and the desktop session test
# finds the package's files).
#   cmake -DPACKAGE=<.deb> -DOUT=<scratch> [-DLAUNCHER=<runs a foreign
#     binary>] -DAPP_ID=<desktop entry id> -DICON_SIZES=<PNG icon sizes>
#     -DMETAINFO=ON|OFF -P check_deb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
find_program(DPKG_DEB dpkg-deb REQUIRED)
execute_process(COMMAND ${DPKG_DEB} --field ${PACKAGE} Package
  OUTPUT_VARIABLE name COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${name}" name)
if(NOT name STREQUAL "christmas-day")
  message(FATAL_ERROR "unexpected package name '${name}'")
endif()
execute_process(COMMAND ${DPKG_DEB} --contents ${PACKAGE}
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
desktop_files(desktop /usr/share)
foreach(file /usr/bin/christmas_day /usr/share/doc/christmas-day/copyright
    /usr/share/doc/christmas-day/changelog\\.gz
    /usr/share/doc/christmas-day/README\\.md
    /usr/share/man/man1/christmas_day\\.1\\.gz
    /usr/share/man/it/man1/christmas_day\\.1\\.gz ${desktop})
  expect_in("${listing}" " \\.${file}\n")
endforeach()
set(root ${OUT}/root)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${DPKG_DEB} -x ${PACKAGE} ${root}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ ${root}/usr/share/doc/christmas-day/copyright copyright)
expect_in("${copyright}" "\nLicense: Expat\n Permission is hereby granted")
expect_linking(${root}/usr/bin/christmas_day dynamic)
expect_stripped(${root}/usr/bin/christmas_day)
expect_answers(${root}/usr/bin/christmas_day)
message(STATUS "${PACKAGE}: contents as expected, the program answers")
