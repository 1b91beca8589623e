cmake_minimum_required(VERSION 3.25)
# What `cmake --install` puts below a staging root (DESTDIR) for the prefix
# /usr, as a distribution's package takes it: the program, built for the
# processor the tree was built for, both manual pages, the README and the
# licence, and what a desktop reads, each with the usual modes whatever the
# umask. With PACKAGES, the tree also names the packages it would make for
# that processor: the .tar.gz cpack makes there,
# and the .deb's and .rpm's architectures where it makes those (their tools
# found).
#   cmake -DROOT=<DESTDIR> -DTREE=<build tree> -DVERSION=<version>
#     -DPROCESSOR=<the name its files carry> -DDEB=<Debian's name for it>
#     (-DMACHINE=<readelf's Machine for it> | -DMACHINE_OF=<a program built
#     for it>) -DLINKED=dynamic|static
#     -DAPP_ID=<desktop entry id> -DICON_SIZES=<PNG icon sizes>
#     -DMETAINFO=ON|OFF [-DPACKAGES=ON -DOUT=<scratch>] -P check_install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/*)
list(TRANSFORM installed PREPEND /)
list(JOIN installed "\n" listing)
desktop_files(desktop /usr/share)
foreach(file /usr/bin/christmas_day /usr/share/man/man1/christmas_day\\.1
    /usr/share/man/it/man1/christmas_day\\.1
    /usr/share/doc/christmas_day/README\\.md
    /usr/share/doc/christmas_day/LICENSE ${desktop})
  expect_in("${listing}\n" "${file}\n")
endforeach()

# Whatever the installing user's umask: folders rwxr-xr-x, files rw-r--r--
# but the program, rwxr-xr-x.
execute_process(COMMAND find ${ROOT} -mindepth 1 -type d ! -perm 0755
    -o -type f ! -perm 0644 ! -path ${ROOT}/usr/bin/christmas_day
    -o -path ${ROOT}/usr/bin/christmas_day ! -perm 0755
  OUTPUT_VARIABLE wrong_modes COMMAND_ERROR_IS_FATAL ANY)
if(NOT wrong_modes STREQUAL "")
  message(FATAL_ERROR "installed with other modes than the usual ones:\n"
    "${wrong_modes}")
endif()

find_program(READELF readelf REQUIRED)
function(machine_of out program)
  execute_process(COMMAND ${READELF} --file-header ${program}
    OUTPUT_VARIABLE header COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Machine: +([^\n]+)" _ "${header}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
if(MACHINE_OF)
  machine_of(MACHINE ${MACHINE_OF})
endif()
machine_of(machine ${ROOT}/usr/bin/christmas_day)
if(NOT machine STREQUAL MACHINE)
  message(FATAL_ERROR "the installed program is for ${machine}, not ${MACHINE}")
endif()
expect_linking(${ROOT}/usr/bin/christmas_day ${LINKED})

if(NOT PACKAGES)
  message(STATUS "${ROOT}: installed as a distribution takes it, the "
    "program for ${MACHINE}")
  return()
endif()
include(${TREE}/CPackConfig.cmake)
if("DEB" IN_LIST CPACK_GENERATOR
    AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE STREQUAL DEB)
  message(FATAL_ERROR "the tree would make .debs for "
    "'${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}', not ${DEB}")
endif()
if("RPM" IN_LIST CPACK_GENERATOR
    AND NOT CPACK_RPM_PACKAGE_ARCHITECTURE STREQUAL PROCESSOR)
  message(FATAL_ERROR "the tree would make .rpms for "
    "'${CPACK_RPM_PACKAGE_ARCHITECTURE}', not ${PROCESSOR}")
endif()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${TREE}/CPackConfig.cmake
    -G TGZ -B ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(archive christmas_day-${VERSION}-linux-${PROCESSOR}.tar.gz)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/${archive})
  message(FATAL_ERROR "cpack made no ${archive}:\n${log}")
endif()
message(STATUS "${ROOT}: installed as a distribution takes it, the program "
  "for ${MACHINE}; packages named for ${PROCESSOR} (${DEB}): "
  "${CPACK_GENERATOR}")
