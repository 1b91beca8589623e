# The release's own date, which every artefact carries instead of the clock:
# the date of the top entry of packaging/debian/changelog, taken as Debian
# takes it, in seconds since 1970 (SOURCE_DATE_EPOCH). Sets
# christmas_day_source_date_epoch. Included before any target exists, so that
# every link sees it (the Windows linker stamps the exe's header with it).

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog_trailer
  REGEX "^ -- " LIMIT_COUNT 1)
set(date_regex "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9]+) \
([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
if(NOT changelog_trailer MATCHES "${date_regex}")
  message(FATAL_ERROR "packaging/debian/changelog: no date in the form "
    "'Tue, 15 Dec 2026 09:45:00 +0000' at the end of '${changelog_trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
set(time_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
set(zone "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/debian/changelog: no month '${month_name}'")
endif()
# Days since 1970-01-01 in the Gregorian calendar, counted in 400-year eras
# from a year that starts in March, so that the leap day ends it.
if(month LESS 2)
  math(EXPR year "${year} - 1")
  math(EXPR march_month "${month} + 10")
else()
  math(EXPR march_month "${month} - 2")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${march_month} + 2) / 5 + ${day} - 1")
math(EXPR days "${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4 \
- ${year_of_era} / 100 + ${day_of_year} - 719468")
math(EXPR christmas_day_source_date_epoch
  "${days} * 86400 + ${time_of_day} - ${zone}")

# The same date as a calendar date, for the manual pages.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${christmas_day_source_date_epoch})
string(TIMESTAMP christmas_day_release_date "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
