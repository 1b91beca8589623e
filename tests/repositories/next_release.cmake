cmake_minimum_required(VERSION 3.25)
# The next release of the repositories, as a maintainer makes it: the same
# program packed again with the next version (cpack's generators of what the
# repositories are made from, in each platform's tree, as the Windows tests
# pack an older installer), that release's own repositories made by their
# scripts, signed with the test's key (release.signing's), and then the
# repositories to publish made from the ones the signed release published
# and the next release's, by the maintainers' command
# (packaging/release/next_repositories.cmake).
#   cmake -DVERSION=<next version> -DTREES=<build trees>
#     -DPUBLISHED=<the signed release's folder> -DKEYS=<its keys' folder>
#     -DDOWNLOAD_URL=<address> -DOUT=<folder> -P next_release.cmake
# OUT/packages: the next version's packages; OUT/release: its own
# repositories; OUT/published: the repositories to publish.
set(source ${CMAKE_CURRENT_LIST_DIR}/../..)
include(${source}/packaging/format_scripts.cmake)
include(${source}/tests/packages/repack.cmake)
file(REMOVE_RECURSE ${OUT})
set(ENV{GNUPGHOME} ${KEYS}/gnupg)
file(STRINGS ${KEYS}/fingerprint fingerprint)

christmas_day_select(cumulative format CUMULATIVE TRUE)
christmas_day_repack(${OUT}/packages VERSION ${VERSION} FORMATS ${cumulative}
  TREES ${TREES})

foreach(format IN LISTS cumulative)
  christmas_day_release_names(name ${format} ${VERSION})
  christmas_day_make_format(${format} OUT ${OUT}/release/${name}
    VERSION ${VERSION} DOWNLOAD_URL ${DOWNLOAD_URL}
    FROM_FOLDER ${OUT}/packages OPENPGP_KEY ${fingerprint})
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env
    CHRISTMAS_DAY_SIGNING_GPG_KEY=${fingerprint}
    ${CMAKE_COMMAND} -DPUBLISHED=${PUBLISHED} -DRELEASE=${OUT}/release
    -DDOWNLOAD_URL=${DOWNLOAD_URL} -DOUT=${OUT}/published
    -P ${source}/packaging/release/next_repositories.cmake
  COMMAND_ERROR_IS_FATAL ANY)
