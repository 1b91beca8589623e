cmake_minimum_required(VERSION 3.25)
# The next release of the repositories, as a maintainer makes it: the same
# program packed again with the next version (cpack's generators of what the
# repositories are made from, in each platform's tree, as the Windows tests
# pack an older installer), that release's own repositories made by their
# scripts, signed with the test's key (release.signed's), and then the
# repositories to publish made from the ones the signed release published
# and the next release's, by the maintainers' command
# (packaging/release/next_repositories.cmake).
#   cmake -DSOURCE=<source> -DVERSION=<next version> -DGENERATORS=<cpack's>
#     -DTREES=<build trees> -DPUBLISHED=<the signed release's folder>
#     -DKEYS=<release.signed's folder> -DDOWNLOAD_URL=<address> -DOUT=<folder>
#     -P next_release.cmake
# OUT/packages: the next version's packages; OUT/release: its own
# repositories; OUT/published: the repositories to publish.
include(${SOURCE}/packaging/formats.cmake)
file(REMOVE_RECURSE ${OUT})
set(ENV{GNUPGHOME} ${KEYS}/gnupg)
file(STRINGS ${KEYS}/fingerprint fingerprint)
set(ENV{CHRISTMAS_DAY_SIGNING_GPG_KEY} ${fingerprint})

foreach(tree IN LISTS TREES)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND}
      --config ${tree}/CPackConfig.cmake -G "${GENERATORS}"
      -B ${OUT}/packages -D CPACK_PACKAGE_VERSION=${VERSION}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack of ${tree} at ${VERSION} failed:\n${log}")
  endif()
endforeach()

foreach(format IN LISTS christmas_day_formats)
  if(NOT christmas_day_format_${format}_CUMULATIVE)
    continue()
  endif()
  set(files "")
  foreach(from IN LISTS christmas_day_format_${format}_FROM)
    christmas_day_format_files(names ${from} ${VERSION})
    list(TRANSFORM names PREPEND ${OUT}/packages/)
    list(APPEND files ${names})
  endforeach()
  christmas_day_format_file(name ${format} ${VERSION} "")
  execute_process(COMMAND ${CMAKE_COMMAND} "-DFILES=${files}"
      -DDOWNLOAD_URL=${DOWNLOAD_URL} -DOUT=${OUT}/release/${name}
      -P ${SOURCE}/packaging/${christmas_day_format_${format}_SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DPUBLISHED=${PUBLISHED}
    -DRELEASE=${OUT}/release -DOUT=${OUT}/published
    -P ${SOURCE}/packaging/release/next_repositories.cmake
  COMMAND_ERROR_IS_FATAL ANY)
