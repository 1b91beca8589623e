# The record of releases, packaging/debian/changelog, read with Debian's own
# parser, dpkg-parsechangelog (dpkg-dev). Included at configure time by the
# build and the packaging, and by the test that checks the date.
#
# christmas_day_release_date(<epoch> <date>): the top entry's date, which
# every artefact carries instead of the clock (SOURCE_DATE_EPOCH), in seconds
# since 1970 and as a calendar date (YYYY-MM-DD, UTC) for the manual pages.
# Where dpkg-parsechangelog is missing (a machine with only cmake, make and
# g++, building the program alone) the date is read off the top entry's
# trailer line by coreutils' `date`; the test `release.date` holds the two
# readings equal.
#
# christmas_day_format_changelog(<out> <command>) sets <out> to the releases
# in another format, newest first, each written by
#   <command>(<text> <version> <weekday> <day> <month> <month name> <year>
#             <who> <items>)
# which sets <text> in its parent scope to the release's text. The day and
# month come as two digits ("05", "12"), the weekday and month names as
# Debian writes them ("Tue", "Dec"), <who> the maintainer with mail
# address, and <items> a list of the release's points, each one's lines
# joined by "\n". It needs dpkg-parsechangelog.
include_guard(GLOBAL)

set(christmas_day_changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
cmake_path(NORMAL_PATH christmas_day_changelog)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)

# dpkg-parsechangelog <arguments...> on the changelog; its output in <out>.
function(christmas_day_parse_changelog out)
  if(NOT DPKG_PARSECHANGELOG)
    message(FATAL_ERROR "reading ${christmas_day_changelog} needs "
      "dpkg-parsechangelog (apt-get install dpkg-dev)")
  endif()
  execute_process(
    COMMAND ${DPKG_PARSECHANGELOG} -l ${christmas_day_changelog} ${ARGN}
    OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-parsechangelog: ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(christmas_day_release_date epoch date)
  if(DPKG_PARSECHANGELOG)
    christmas_day_parse_changelog(seconds -S Timestamp)
  else()
    # The trailer line as Debian policy writes it: " -- who  date".
    file(STRINGS ${christmas_day_changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" trailer_date "${trailer}")
    execute_process(COMMAND date -u -d "${trailer_date}" +%s
      OUTPUT_VARIABLE seconds RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${christmas_day_changelog}: no date in "
        "'${trailer}'")
    endif()
  endif()
  string(STRIP "${seconds}" seconds)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP calendar_date "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${epoch} ${seconds} PARENT_SCOPE)
  set(${date} ${calendar_date} PARENT_SCOPE)
endfunction()

function(christmas_day_format_changelog out command)
  christmas_day_parse_changelog(entries --all --format rfc822)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(formatted "")
  # One paragraph an entry; a line of Changes is indented by one blank, its
  # points by three more, and their continuation lines by five. The entry's
  # own heading line in Changes ("christmas-day (1.0.0) unstable;
  # urgency=medium") is not needed, and its semicolon would split a list.
  if(entries MATCHES "\n   [^\n]*;")
    message(FATAL_ERROR "${christmas_day_changelog}: a semicolon in a "
      "release's text, which a CMake list cannot carry")
  endif()
  string(REGEX REPLACE "\n [^\n]*;[^\n]*" "" entries "${entries}")
  string(REGEX REPLACE "\n\n+" ";" entries "${entries}")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "(^|\n)Version: ([^\n]+)")
      message(FATAL_ERROR "dpkg-parsechangelog gave no version in:\n${entry}")
    endif()
    set(version ${CMAKE_MATCH_2})
    string(REGEX MATCH "\nMaintainer: ([^\n]+)" _ "${entry}")
    set(who ${CMAKE_MATCH_1})
    if(NOT entry MATCHES "\nDate: ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      message(FATAL_ERROR "dpkg-parsechangelog gave no date in:\n${entry}")
    endif()
    set(weekday ${CMAKE_MATCH_1})
    set(day ${CMAKE_MATCH_2})
    set(month_name ${CMAKE_MATCH_3})
    set(year ${CMAKE_MATCH_4})
    if(day LESS 10)
      set(day "0${day}")
    endif()
    list(FIND months ${month_name} month)
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month "0${month}")
    endif()
    set(items "")
    set(item "")
    string(REPLACE "\n" ";" lines "${entry}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^   \\* (.*)$")
        if(NOT item STREQUAL "")
          list(APPEND items "${item}")
        endif()
        set(item "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^     (.*)$")
        string(APPEND item "\n${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(NOT item STREQUAL "")
      list(APPEND items "${item}")
    endif()
    cmake_language(CALL ${command} text ${version} ${weekday} ${day}
      ${month} ${month_name} ${year} "${who}" "${items}")
    string(APPEND formatted "${text}")
  endforeach()
  set(${out} "${formatted}" PARENT_SCOPE)
endfunction()
