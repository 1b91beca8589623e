cmake_minimum_required(VERSION 3.25)
# The release notes the release holds: the version and date of the top
# entry of packaging/debian/changelog, and every line of what it says,
# as dpkg-parsechangelog reads them.
#   cmake -DNOTES=<the release's notes> -DVERSION=<version> -P check_notes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
file(READ ${NOTES} notes)
christmas_day_release_date(epoch date)
if(NOT notes MATCHES "^christmas_day ${VERSION}, ${date}\n\n")
  message(FATAL_ERROR "${NOTES} does not start with the version and date:\n${notes}")
endif()
christmas_day_parse_changelog(changes -S Changes)
string(REPLACE "\n" ";" lines "${changes}")
foreach(line IN LISTS lines)
  # The points' lines: "  * text", then "    text".
  set(text "")
  if(line MATCHES "^ *\\* (.+)$")
    set(text "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.+)$")
    set(text "${CMAKE_MATCH_1}")
  endif()
  string(FIND "${notes}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${NOTES} lacks '${text}':\n${notes}")
  endif()
endforeach()
message(STATUS "${NOTES}: the changelog's entry for ${VERSION}")
