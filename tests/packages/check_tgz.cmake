cmake_minimum_required(VERSION 3.25)
# The Linux archive made by the package test: the self-contained program, its
# documents, manual pages and what a desktop reads; unpacked, the program is
# linked statically, position-independent and stripped, and answers a year.
#   cmake -DPACKAGE=<.tar.gz> -DOUT=<scratch> [-DLAUNCHER=<runs a foreign
#     binary>] -DAPP_ID=<desktop entry id> -DICON_SIZES=<PNG icon sizes>
#     -DMETAINFO=ON|OFF -P check_tgz.cmake
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${PACKAGE}
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
desktop_files(desktop /share)
foreach(file /bin/christmas_day /share/doc/christmas_day/README\\.md
    /share/doc/christmas_day/LICENSE /share/man/man1/christmas_day\\.1
    /share/man/it/man1/christmas_day\\.1 ${desktop})
  expect_in("${listing}" "${file}\n")
endforeach()
set(unpacked ${OUT}/tgz)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE}
  WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE program ${unpacked}/*/bin/christmas_day)
expect_linking(${program} static)
expect_stripped(${program})
expect_answers(${program})

# Self-contained: it answers in a root that holds nothing but itself (no C
# library, no locale or configuration files), as on a Linux whose libraries
# are elsewhere or another C library's (NixOS, Alpine). A foreign program
# runs under its launcher, told to find its libraries in that empty root.
set(empty ${OUT}/empty-root)
file(REMOVE_RECURSE ${empty})
file(MAKE_DIRECTORY ${empty})
file(COPY_FILE ${program} ${empty}/christmas_day)
# As root the root is changed with chroot, which works in a container or a
# chroot too; as a user, in a user namespace of its own.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(LAUNCHER)
  set(in_empty_root ${LAUNCHER} -L ${empty} ${empty}/christmas_day)
elseif(uid STREQUAL "0")
  set(in_empty_root chroot ${empty} /christmas_day)
else()
  set(in_empty_root unshare --map-root-user --root=${empty} /christmas_day)
endif()
execute_process(COMMAND ${in_empty_root} INPUT_FILE ${OUT}/year
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(err MATCHES "^unshare: unshare failed")
  message(STATUS "${PACKAGE}: contents as expected, the program answers; "
    "not run alone in an empty root: this user may not make a namespace "
    "(${err}), which root's chroot does not need")
  return()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "in an empty root, the program failed (${rc}): ${err}")
endif()
expect_in("${out}" "Il giorno di Natale dell'anno 2005 e' stato domenica\\.")
message(STATUS "${PACKAGE}: contents as expected, the program answers, also "
  "alone in an empty root")
