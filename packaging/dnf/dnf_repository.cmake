cmake_minimum_required(VERSION 3.25)
# The dnf repository: a folder that any web server serves as it is, from
# which dnf (Fedora and its kin) installs christmas_day and brings each
# later release with the rest of the system. Its indexes are made by
# createrepo_c, which keeps no state, anew each time from the packages in
# it; the .rpms of every processor share it, and dnf takes its own.
#   OUT/
#     RPM-GPG-KEY-christmas_day  the release's key (dnf imports it, as the
#                                .repo file says, and checks with it the
#                                indexes' signature and each package's)
#     christmas_day.repo         the repository, for /etc/yum.repos.d/
#     packages/*.rpm
#     repodata/repomd.xml, repomd.xml.asc, and the indexes it names
# Everything but the signature is the same bytes wherever it is made: the
# revision and every time in it is the release's date, and there are no
# sqlite databases (dnf reads the XML).
# Its inputs, as every repository's (packaging/release/repository.cmake):
# FILES, the release's .rpms; KEEP, repositories whose packages it keeps;
# OPENPGP_KEY. A package already in it with other bytes stops it.
include(${CMAKE_CURRENT_LIST_DIR}/../release/repository.cmake)

set(name christmas_day)
set(key_file RPM-GPG-KEY-christmas_day)
set(repo_file christmas_day.repo)

find_program(CREATEREPO_C createrepo_c REQUIRED)

# How a user adds it: the README's line fetches this file; dnf then checks
# the indexes' signature and each package's with the key it names.
christmas_day_format_url(url dnf-repository "" ${DOWNLOAD_URL})
set(repo "[${name}]
name=christmas_day
baseurl=${url}
enabled=1
gpgcheck=1
repo_gpgcheck=1
gpgkey=${url}/${key_file}
")

christmas_day_repository_packages(rpms repodata/repomd.xml ${repo_file}
  "${repo}" packages/*)

# Every time in it is the release's: createrepo_c records each package's
# file time too.
christmas_day_release_date(epoch date)
file(REMOVE_RECURSE ${OUT})
set(packages "")
foreach(rpm IN LISTS rpms)
  get_filename_component(file ${rpm} NAME)
  set(path packages/${file})
  christmas_day_repository_add(${rpm} ${OUT} ${path} added)
  if(NOT added)
    continue()
  endif()
  execute_process(COMMAND touch --date=@${epoch} ${OUT}/${path}
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND packages ${path})
endforeach()
if(NOT packages)
  message(FATAL_ERROR "no packages for the repository")
endif()
list(SORT packages)

# The indexes, the packages in order of name, read one at a time.
list(JOIN packages "\n" listing)
file(WRITE ${OUT}/packages.list "${listing}\n")
execute_process(COMMAND ${CREATEREPO_C} --quiet --no-database
    --pkglist ${OUT}/packages.list --workers 1
    --revision ${epoch} --set-timestamp-to-revision ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(REMOVE ${OUT}/packages.list)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "createrepo_c failed:\n${log}")
endif()

file(WRITE ${OUT}/${repo_file} "${repo}")
if(NOT OPENPGP_KEY)
  message(STATUS "${OUT}: unsigned")
  return()
endif()

set(repomd ${OUT}/repodata/repomd.xml)
christmas_day_repository_sign(${OUT}/${key_file} ${repomd} ${repomd}.asc
  ARMOR)
list(LENGTH packages count)
message(STATUS "${OUT}: ${count} packages, signed")
