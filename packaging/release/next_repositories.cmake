cmake_minimum_required(VERSION 3.25)
# The repositories to publish with the next release: each cumulative format
# of packaging/formats.cmake (the APT and dnf repositories) made anew from
# the one published and the next release's own, by its script. Earlier
# versions stay in them, so that users can still install or pin one; the
# indexes and their signatures are made anew, with the release's OpenPGP
# key (CHRISTMAS_DAY_SIGNING_GPG_KEY, as for the release).
#   cmake -DPUBLISHED=<the download folder as published> \
#     -DRELEASE=<the next release, as made: build/dist> -DOUT=<folder> \
#     -P packaging/release/next_repositories.cmake
# OUT then holds each repository's folder (apt/, dnf/), to publish in place
# of the old: docs/releasing.md says how.
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)
foreach(variable PUBLISHED RELEASE OUT)
  if(NOT ${variable})
    message(FATAL_ERROR "next_repositories.cmake needs -D${variable}=")
  endif()
endforeach()

foreach(format IN LISTS christmas_day_formats)
  if(NOT christmas_day_format_${format}_CUMULATIVE)
    continue()
  endif()
  christmas_day_format_file(name ${format} "" "")
  foreach(repository ${PUBLISHED}/${name} ${RELEASE}/${name})
    if(NOT IS_DIRECTORY ${repository})
      message(FATAL_ERROR "no ${repository}: a cumulative folder is made "
        "from the one published and the next release's (made with the "
        "OpenPGP key)")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND}
      "-DKEEP=${PUBLISHED}/${name};${RELEASE}/${name}" -DOUT=${OUT}/${name}
      -P ${CMAKE_CURRENT_LIST_DIR}/../${christmas_day_format_${format}_SCRIPT}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the next ${name} could not be made")
  endif()
endforeach()
