cmake_minimum_required(VERSION 3.25)
# Makes the packages of one build tree into an empty scratch folder, as the
# release makes them, for the checks of each format: cpack's, then what the
# tree's formats' scripts make from it (SCRIPTS: "<script>=<file>").
#   cmake -DCPACK_CONFIG=<build>/CPackConfig.cmake -DOUT=<scratch>
#     [-DSCRIPTS=<script>=<file>... -DTREE=<build> -DVERSION=<version>
#      -DSOURCE=<source> -DHOMEPAGE=<site> -DDOWNLOAD_URL=<address>]
#     -P pack.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG} -B ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
foreach(script IN LISTS SCRIPTS)
  string(REPLACE "=" ";" script "${script}")
  list(GET script 0 file)
  list(GET script 1 out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTREE=${TREE} -DOUT=${out}
      -DVERSION=${VERSION} -DSOURCE=${SOURCE} -DHOMEPAGE=${HOMEPAGE}
      -DDOWNLOAD_URL=${DOWNLOAD_URL} -P ${file}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB made LIST_DIRECTORIES false RELATIVE ${OUT} ${OUT}/*)
message(STATUS "made in ${OUT}: ${made}")
