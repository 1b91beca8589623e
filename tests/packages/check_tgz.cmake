cmake_minimum_required(VERSION 3.25)
# The Linux archive made by the package test: the self-contained program, its
# documents, manual pages and what a desktop reads; unpacked, the program is
# linked statically and answers a year.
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
expect_answers(${program})
message(STATUS "${PACKAGE}: contents as expected, the program answers")
