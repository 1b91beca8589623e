cmake_minimum_required(VERSION 3.25)
# The release command configured on a machine whose compiler builds for
# another processor than the native platform's (COMPILER: Debian's 64-bit
# ARM one, standing for an arm64 machine's own): it must stop at once, with
# one message that names the machine it needs, before it builds anything,
# rather than make a release whose native files are named for that
# processor, or clash with the arm64 platform's.
#   cmake -DCOMPILER=<compiler> -DSOURCE=<source> -DWORK=<scratch>
#     -P check_another_processor.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}
    -DCHRISTMAS_DAY_DIST=ON -DCMAKE_CXX_COMPILER=${COMPILER}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(rc EQUAL 0)
  message(FATAL_ERROR "the release was configured on another processor:\n${log}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${log}")
if(NOT said MATCHES "this machine lacks: a machine that builds for x86_64: .* this one builds for aarch64")
  message(FATAL_ERROR "the release stopped, but does not say it needs an "
    "x86_64 machine:\n${log}")
endif()
if(EXISTS ${WORK}/Makefile OR EXISTS ${WORK}/build.ninja)
  message(FATAL_ERROR "the release stopped after writing build files")
endif()
message(STATUS "on an aarch64 machine the release stops at once, saying it "
  "needs an x86_64 one")
