cmake_minimum_required(VERSION 3.25)
# Makes the packages of one build tree into an empty scratch folder, as the
# release makes them, for the checks of each format.
#   cmake -DCPACK_CONFIG=<build>/CPackConfig.cmake -DOUT=<scratch>
#     -P pack.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG} -B ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
file(GLOB made LIST_DIRECTORIES false RELATIVE ${OUT} ${OUT}/*)
message(STATUS "made in ${OUT}: ${made}")
