# JSON text of CMake values, for the files that build steps, tests and the
# release's Node.js scripts read (CMake's string(JSON) sets a member from
# JSON text, and has no way to make a string of a value); and the members of
# the manifests CMake reads, where a member may be absent.
include_guard(GLOBAL)

# <out>: <text> as a JSON string. A control character other than a line end
# or a tab in <text> stops the build: nothing this project records has one.
function(christmas_day_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(ASCII 1 first)
  string(ASCII 31 last)
  if(text MATCHES "[${first}-${last}]")
    message(FATAL_ERROR "a control character in a value to record: ${text}")
  endif()
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# <out>: a JSON array of the strings of the list <values>.
function(christmas_day_json_strings out)
  set(items "")
  foreach(value IN LISTS ARGN)
    christmas_day_json_string(item "${value}")
    list(APPEND items "${item}")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

# Reading a manifest: <out>, the member at the path <key>... of the JSON
# <json> (a string, a number, or JSON text), empty where there is none.
function(christmas_day_json_get out json)
  string(JSON value ERROR_VARIABLE absent GET "${json}" ${ARGN})
  if(absent)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# <out>: the indices of the array at the path <key>... of <json>, for a
# foreach; empty where there is none, or it is empty.
function(christmas_day_json_indices out json)
  set(indices "")
  string(JSON count ERROR_VARIABLE absent LENGTH "${json}" ${ARGN})
  if(NOT absent AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(at RANGE ${last})
      list(APPEND indices ${at})
    endforeach()
  endif()
  set(${out} "${indices}" PARENT_SCOPE)
endfunction()

# <out>: the items of the array at the path <key>... of <json>, as a list
# (of strings with no ";", which would split them); empty where there is
# none.
function(christmas_day_json_list out json)
  set(items "")
  christmas_day_json_indices(indices "${json}" ${ARGN})
  foreach(at IN LISTS indices)
    string(JSON item GET "${json}" ${ARGN} ${at})
    list(APPEND items "${item}")
  endforeach()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# <out>: the object of the array <array> of <json> whose member <key> is
# <value>; where none is, empty, or with REQUIRED, the configure stops,
# saying that <manifest> declares none.
#   christmas_day_json_find(<out> <json> <array> <key> <value>
#     [REQUIRED <manifest>])
function(christmas_day_json_find out json array key value)
  cmake_parse_arguments(F "" "REQUIRED" "" ${ARGN})
  christmas_day_json_indices(indices "${json}" ${array})
  foreach(at IN LISTS indices)
    string(JSON item GET "${json}" ${array} ${at})
    string(JSON candidate ERROR_VARIABLE absent GET "${item}" ${key})
    if(NOT absent AND candidate STREQUAL value)
      set(${out} "${item}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(F_REQUIRED)
    message(FATAL_ERROR "${F_REQUIRED} declares no ${array} whose ${key} is ${value}")
  endif()
  set(${out} "" PARENT_SCOPE)
endfunction()

# <out>: the members of the object at the path AT <member>... of <json>
# (the object itself without AT) as a CMake function's keyword arguments,
# each member named as its keyword in lower case: each of VALUES present and
# not empty, as <KEYWORD> <value>; each of LISTS present and not empty, as
# <KEYWORD> <item>...; each of OPTIONS true, as <KEYWORD>.
function(christmas_day_json_arguments out json)
  cmake_parse_arguments(J "" "" "AT;VALUES;LISTS;OPTIONS" ${ARGN})
  set(arguments "")
  foreach(keyword IN LISTS J_VALUES)
    string(TOLOWER ${keyword} member)
    christmas_day_json_get(value "${json}" ${J_AT} ${member})
    if(NOT value STREQUAL "")
      list(APPEND arguments ${keyword} "${value}")
    endif()
  endforeach()
  foreach(keyword IN LISTS J_LISTS)
    string(TOLOWER ${keyword} member)
    christmas_day_json_list(values "${json}" ${J_AT} ${member})
    if(NOT values STREQUAL "")
      list(APPEND arguments ${keyword} ${values})
    endif()
  endforeach()
  foreach(keyword IN LISTS J_OPTIONS)
    string(TOLOWER ${keyword} member)
    christmas_day_json_get(value "${json}" ${J_AT} ${member})
    if(value)
      list(APPEND arguments ${keyword})
    endif()
  endforeach()
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()
