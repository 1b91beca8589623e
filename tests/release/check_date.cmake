cmake_minimum_required(VERSION 3.25)
# The release's date is read by dpkg-parsechangelog where it is installed,
# and by coreutils' `date` off the top entry's trailer where it is not (a
# machine that builds the program alone). The two readings must agree, for
# the project's changelog and for trailers in other time zones and with a
# one-digit day; a wrong date would go unseen by the reproducibility test,
# as both builds would agree on it.
#   cmake -P check_date.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
set(found ${DPKG_PARSECHANGELOG})

function(expect_same_reading changelog)
  set(christmas_day_changelog ${changelog})
  set(DPKG_PARSECHANGELOG ${found})
  christmas_day_release_date(by_dpkg calendar_by_dpkg)
  set(DPKG_PARSECHANGELOG NOTFOUND)
  christmas_day_release_date(by_date calendar_by_date)
  if(NOT by_dpkg STREQUAL by_date OR NOT calendar_by_dpkg STREQUAL calendar_by_date)
    message(FATAL_ERROR "${changelog}: dpkg-parsechangelog reads "
      "${by_dpkg} (${calendar_by_dpkg}), date reads ${by_date} "
      "(${calendar_by_date})")
  endif()
  message(STATUS "${changelog}: ${by_dpkg} (${calendar_by_dpkg}) both ways")
endfunction()

expect_same_reading(${christmas_day_changelog})
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/release-date)
file(MAKE_DIRECTORY ${scratch})
foreach(date "Sun, 3 Jan 2027 00:30:00 +0100" "Fri, 31 Dec 2027 23:15:00 -0530")
  string(MAKE_C_IDENTIFIER "${date}" name)
  file(WRITE ${scratch}/${name} "christmas-day (9.9.9) unstable; urgency=medium

  * An entry.

 -- A maintainer <someone@giornodelnatale.example>  ${date}
")
  expect_same_reading(${scratch}/${name})
endforeach()
