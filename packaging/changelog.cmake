# The record of releases is packaging/debian/changelog, in Debian's format;
# the packages that show it in a format of their own (the .rpm's %changelog,
# the AppStream releases) read it through this.
#
# christmas_day_format_changelog(<out> <command>) sets <out> to the releases
# in another format, newest first, each written by
#   <command>(<text> <version> <weekday> <day> <month> <month name> <year>
#             <who> <items>)
# which sets <text> in its parent scope to the release's text. The day and
# month come as two digits ("05", "12"), the weekday and month names as
# Debian writes them ("Tue", "Dec"), <who> the maintainer with mail
# address, and <items> a list of the release's points, each one's lines
# joined by "\n".

set(christmas_day_changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)

function(christmas_day_format_changelog out command)
  set(formatted "")
  file(STRINGS ${christmas_day_changelog} lines)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(items "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  .*;")
      message(FATAL_ERROR "${christmas_day_changelog}: a semicolon in a "
        "release's text, which a CMake list cannot carry: '${line}'")
    endif()
    if(line MATCHES "^[^ ].* \\(([^)]+)\\) ")
      set(version ${CMAKE_MATCH_1})
      set(items "")
      set(item "")
    elseif(line MATCHES "^  \\* (.*)$")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND item "\n${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- (.*>)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "")
      set(who ${CMAKE_MATCH_1})
      set(weekday ${CMAKE_MATCH_2})
      set(day ${CMAKE_MATCH_3})
      set(month_name ${CMAKE_MATCH_4})
      set(year ${CMAKE_MATCH_5})
      if(day LESS 10)
        set(day "0${day}")
      endif()
      list(FIND months ${month_name} month)
      if(month LESS 0)
        message(FATAL_ERROR "${christmas_day_changelog}: no month "
          "'${month_name}'")
      endif()
      math(EXPR month "${month} + 1")
      if(month LESS 10)
        set(month "0${month}")
      endif()
      cmake_language(CALL ${command} text ${version} ${weekday} ${day}
        ${month} ${month_name} ${year} "${who}" "${items}")
      string(APPEND formatted "${text}")
    endif()
  endforeach()
  set(${out} "${formatted}" PARENT_SCOPE)
endfunction()
