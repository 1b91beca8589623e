cmake_minimum_required(VERSION 3.25)
# Fails unless the exe imports exactly the DLLs the README promises, which
# every Windows has: KERNEL32.dll and msvcrt.dll. Another would be one more
# thing a user could miss when the exe is copied to another machine.
#   cmake -DOBJDUMP=<MinGW's objdump> -DEXE=<christmas_day.exe> -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${EXE}
  OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "DLL Name: *" "")
list(TRANSFORM imports STRIP)
list(TRANSFORM imports TOLOWER)
list(SORT imports)
message(STATUS "${EXE} imports: ${imports}")
if(NOT imports STREQUAL "kernel32.dll;msvcrt.dll")
  message(FATAL_ERROR "${EXE} imports ${imports}, not only KERNEL32.dll and "
    "msvcrt.dll")
endif()
