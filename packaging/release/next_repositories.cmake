cmake_minimum_required(VERSION 3.25)
# The repositories to publish with the next release: each cumulative format
# of packaging/formats.cmake (the APT and dnf repositories) made anew from
# the one published and the next release's own, by its script. Earlier
# versions stay in them, so that users can still install or pin one; the
# indexes and their signatures are made anew, with the release's OpenPGP
# key (CHRISTMAS_DAY_SIGNING_GPG_KEY, as for the release).
#   cmake -DPUBLISHED=<the download folder as published> \
#     -DRELEASE=<the next release, as made: build/dist> \
#     -DDOWNLOAD_URL=<the address it is published at, as the release was
#                     made for> -DOUT=<folder> \
#     -P packaging/release/next_repositories.cmake
# OUT then holds each repository's folder (apt/, dnf/), to publish in place
# of the old: docs/releasing.md says how.
include(${CMAKE_CURRENT_LIST_DIR}/../format_scripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
foreach(variable PUBLISHED RELEASE DOWNLOAD_URL OUT)
  if(NOT ${variable})
    message(FATAL_ERROR "next_repositories.cmake needs -D${variable}=")
  endif()
endforeach()
christmas_day_signing_keys(openpgp authenticode)
if(NOT openpgp)
  message(FATAL_ERROR "the repositories are signed: "
    "CHRISTMAS_DAY_SIGNING_GPG_KEY names the release's OpenPGP key")
endif()

christmas_day_select(cumulative format CUMULATIVE TRUE)
foreach(format IN LISTS cumulative)
  christmas_day_release_names(name ${format} "")
  foreach(repository ${PUBLISHED}/${name} ${RELEASE}/${name})
    if(NOT IS_DIRECTORY ${repository})
      message(FATAL_ERROR "no ${repository}: a cumulative folder is made "
        "from the one published and the next release's (made with the "
        "OpenPGP key)")
    endif()
  endforeach()
  christmas_day_make_format(${format} OUT ${OUT}/${name}
    KEEP ${PUBLISHED}/${name} ${RELEASE}/${name}
    DOWNLOAD_URL ${DOWNLOAD_URL} OPENPGP_KEY ${openpgp})
endforeach()
