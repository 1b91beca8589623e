cmake_minimum_required(VERSION 3.25)
# The manual pages as man sets them for reading, at a terminal's widths: each
# program message they quote (support/texts.json) and each example typed on
# one line stays on one line, whole, neither hyphenated nor stretched.
#   cmake -DMAN=<man> -DTEXTS=<support/texts.json>
#     -DPAGES=<page>=<its locale>;... -P check_man_pages.cmake
file(READ ${TEXTS} texts)
string(ASCII 7 bell)
set(quoted "20 5")
foreach(key pause_prompt first_not_digits end_of_input_error past future)
  string(JSON text GET "${texts}" ${key})
  string(REPLACE "${bell}" "" text "${text}")
  string(STRIP "${text}" text)
  list(APPEND quoted "${text}")
endforeach()

set(failures "")
foreach(entry IN LISTS PAGES)
  string(REGEX REPLACE "=.*" "" page "${entry}")
  string(REGEX REPLACE ".*=" "" locale "${entry}")
  foreach(width 80 72 64)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale}
        MANWIDTH=${width} MAN_KEEP_FORMATTING= ${MAN} --local-file ${page}
      OUTPUT_VARIABLE shown ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
      message(FATAL_ERROR "man ${page} at ${width} columns (${rc}): ${err}")
    endif()
    # man leaves backspaced bold and underlining out of a pipe already.
    string(REPLACE "\n" ";" lines "${shown}")
    foreach(text IN LISTS quoted)
      set(whole OFF)
      foreach(line IN LISTS lines)
        string(FIND "${line}" "${text}" at)
        if(NOT at EQUAL -1)
          set(whole ON)
          break()
        endif()
      endforeach()
      if(NOT whole)
        list(APPEND failures "${page} at ${width} columns: \"${text}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "not on one line, whole:\n  ${failures}")
endif()
list(LENGTH quoted count)
message(STATUS "${count} quoted texts whole in each page at 80, 72 and 64 "
  "columns")
