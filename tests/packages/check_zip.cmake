cmake_minimum_required(VERSION 3.25)
# A zip made by the package test holds what a user unpacks: each of the
# given members, below the zip's one folder.
#   cmake -DPACKAGE=<zip> "-DMEMBERS=<path below the folder>;..." -P check_zip.cmake
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
if(NOT EXISTS ${PACKAGE})
  message(FATAL_ERROR "no ${PACKAGE}: the package test makes it")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${PACKAGE}
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
foreach(member IN LISTS MEMBERS)
  string(REPLACE "." "\\." member "${member}")
  expect_in("${listing}" "^[^/\n]+/${member}\n|\n[^/\n]+/${member}\n")
endforeach()
message(STATUS "${PACKAGE}:\n${listing}")
