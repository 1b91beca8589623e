# JSON text of CMake values, for the files that build steps, tests and the
# release's Node.js scripts read (CMake's string(JSON) sets a member from
# JSON text, and has no way to make a string of a value).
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
