cmake_minimum_required(VERSION 3.25)
# The APT repository: a folder that any web server serves as it is, from
# which apt installs christmas-day and brings each later release with the
# rest of the system. Made by Debian's own apt-ftparchive, which keeps no
# state: the indexes are made anew each time from the packages in the pool.
#   OUT/
#     christmas-day-archive-keyring.pgp  the release's key, for
#                                        /etc/apt/keyrings/
#     christmas-day.sources              the source, deb822, for
#                                        /etc/apt/sources.list.d/
#     dists/stable/Release, InRelease, Release.gpg
#     dists/stable/main/binary-<arch>/Packages, .gz, .xz
#     pool/main/c/christmas-day/*.deb
# Everything but the signatures is the same bytes wherever it is made: the
# Date is the release's, the compressed indexes carry no name or time.
# Its inputs, as every repository's (packaging/release/repository.cmake):
# FILES, the release's .debs; KEEP, repositories whose pools it keeps;
# OPENPGP_KEY (unsigned, it is never published: apt refuses it). A package
# already in the pool with other bytes stops it: apt would refuse the one or
# the other.
include(${CMAKE_CURRENT_LIST_DIR}/../release/repository.cmake)

# Set once for good: apt refuses to update from a repository whose Origin,
# Label, Suite or Codename has changed, taking it for another one.
set(origin christmas_day)
set(label christmas_day)
set(suite stable)
set(codename stable)
set(component main)
set(description "christmas_day: the weekday of Christmas Day in any year")
set(key_file christmas-day-archive-keyring.pgp)
set(sources_file christmas-day.sources)

find_program(APT_FTPARCHIVE apt-ftparchive REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(GZIP gzip REQUIRED)
find_program(XZ xz REQUIRED)

# How a user adds it (the README's lines fetch this file and the key).
christmas_day_format_url(url apt-repository "" ${DOWNLOAD_URL})
set(sources "Types: deb
URIs: ${url}
Suites: ${suite}
Components: ${component}
Signed-By: /etc/apt/keyrings/${key_file}
")

christmas_day_repository_packages(debs dists/${suite}/Release
  ${sources_file} "${sources}" pool/*)

file(REMOVE_RECURSE ${OUT})
set(pool "")
set(architectures "")
foreach(deb IN LISTS debs)
  execute_process(COMMAND ${DPKG_DEB} --field ${deb} Package Architecture
    OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT fields MATCHES "Package: ([^\n]+)\nArchitecture: ([^\n]+)")
    message(FATAL_ERROR "${deb} is no Debian package")
  endif()
  set(package ${CMAKE_MATCH_1})
  set(architecture ${CMAKE_MATCH_2})
  string(SUBSTRING ${package} 0 1 letter)
  get_filename_component(name ${deb} NAME)
  set(path pool/${component}/${letter}/${package}/${name})
  christmas_day_repository_add(${deb} ${OUT} ${path} added)
  if(NOT added)
    continue()
  endif()
  list(APPEND pool ${path})
  set(architecture_of_${path} ${architecture})
  list(APPEND architectures ${architecture})
endforeach()
if(NOT pool)
  message(FATAL_ERROR "no packages for the repository")
endif()
list(SORT pool)
list(REMOVE_DUPLICATES architectures)
list(SORT architectures)

# Each architecture's index, its packages in order of name.
set(dists ${OUT}/dists/${suite})
foreach(architecture IN LISTS architectures)
  set(index ${dists}/${component}/binary-${architecture}/Packages)
  set(stanzas "")
  foreach(path IN LISTS pool)
    if(NOT architecture_of_${path} STREQUAL architecture)
      continue()
    endif()
    execute_process(COMMAND ${APT_FTPARCHIVE} packages ${path}
      WORKING_DIRECTORY ${OUT}
      OUTPUT_VARIABLE stanza RESULT_VARIABLE rc ERROR_VARIABLE log)
    if(NOT rc EQUAL 0 OR stanza STREQUAL "")
      message(FATAL_ERROR "apt-ftparchive could not index ${path}:\n${log}")
    endif()
    string(APPEND stanzas "${stanza}")
  endforeach()
  file(WRITE ${index} "${stanzas}")
  execute_process(COMMAND ${GZIP} -9 --no-name --keep --force ${index}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${XZ} -9 --threads=1 --keep --force ${index}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The Release file that lists them with their hashes: the same bytes on
# every machine, the date the release's (apt checks that it is not in the
# future). No Valid-Until: docs/releasing.md says why.
christmas_day_release_date(epoch date)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP release_date "%a, %d %b %Y %H:%M:%S UTC" UTC)
list(JOIN architectures " " architectures)
set(option APT::FTPArchive::Release)
execute_process(COMMAND ${APT_FTPARCHIVE}
    -o ${option}::Origin=${origin} -o ${option}::Label=${label}
    -o ${option}::Suite=${suite} -o ${option}::Codename=${codename}
    -o ${option}::Architectures=${architectures}
    -o ${option}::Components=${component}
    -o "${option}::Description=${description}"
    -o "${option}::Date=${release_date}"
    -o ${option}::MD5=false -o ${option}::SHA1=false
    release .
  WORKING_DIRECTORY ${dists}
  OUTPUT_VARIABLE release RESULT_VARIABLE rc ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "apt-ftparchive could not write the Release:\n${log}")
endif()
file(WRITE ${dists}/Release "${release}")

file(WRITE ${OUT}/${sources_file} "${sources}")
if(NOT OPENPGP_KEY)
  message(STATUS "${OUT}: unsigned, ${architectures}")
  return()
endif()

# Signed: InRelease and Release.gpg, of the same Release, with the key
# that users put in /etc/apt/keyrings; both checked with that key alone.
christmas_day_repository_sign(${OUT}/${key_file} ${dists}/Release
  ${dists}/Release.gpg)
christmas_day_openpgp_sign(KEY ${OPENPGP_KEY} CLEARSIGNED
  FILE ${dists}/Release SIGNATURE ${dists}/InRelease)
find_program(GPGV gpgv REQUIRED)
execute_process(COMMAND ${GPGV} --keyring ${OUT}/${key_file}
    --output ${dists}/InRelease.text ${dists}/InRelease
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gpgv does not accept the InRelease:\n${log}")
endif()
file(READ ${dists}/InRelease.text signed_text)
file(REMOVE ${dists}/InRelease.text)
if(NOT signed_text STREQUAL release)
  message(FATAL_ERROR "the InRelease does not hold the Release")
endif()
list(LENGTH pool count)
message(STATUS "${OUT}: ${count} packages, ${architectures}, signed")
