# What the repositories' scripts (packaging/apt/, packaging/dnf/) share:
# what they are given, the packages of the repositories kept, filling the
# new one, and its signature. A repository's script is a format's script
# (packaging/format_scripts.cmake says what it is given): FILES, the
# release's packages; KEEP, repositories made before, for the same address,
# whose packages it keeps; OPENPGP_KEY, the key that signs it (without it,
# it is made unsigned, to be compared, never published).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)

# A key that cannot sign stops it before anything is made.
if(OPENPGP_KEY)
  christmas_day_openpgp_check_key("${OPENPGP_KEY}")
endif()

# christmas_day_repository_packages(<packages> <marker> <users' file>
#   <users' text> <pool>)
# The packages for the repository: FILES, and those in <pool> (a glob of a
# repository's paths) of every repository of KEEP, which users found at this
# same address. A repository kept must hold <marker> (a path its kind always
# has), and the file users were given to add it, <users' file>, must be
# <users' text>, as this one's: else its users would not see the new one.
function(christmas_day_repository_packages packages marker users_file
    users_text pool)
  set(found ${FILES})
  foreach(repository IN LISTS KEEP)
    if(NOT EXISTS ${repository}/${marker})
      message(FATAL_ERROR "${repository} is no repository of ours")
    endif()
    file(READ ${repository}/${users_file} kept_text)
    if(NOT kept_text STREQUAL users_text)
      message(FATAL_ERROR "${repository} was made for another address than "
        "${DOWNLOAD_URL}: its users' ${users_file} says\n${kept_text}")
    endif()
    file(GLOB_RECURSE kept LIST_DIRECTORIES false ${repository}/${pool})
    list(APPEND found ${kept})
  endforeach()
  set(${packages} ${found} PARENT_SCOPE)
endfunction()

# christmas_day_repository_add(<package> <repository> <path> <added>)
# Copies the package to <path> in the repository, unless it is there
# already with the same bytes (a repository made from the published one and
# the next release's holds earlier versions twice over); <added> tells
# whether it was copied. The same path with other bytes stops it: a version
# is published once, and apt and dnf would refuse the one or the other.
function(christmas_day_repository_add package repository path added)
  if(EXISTS ${repository}/${path})
    file(SHA256 ${package} new)
    file(SHA256 ${repository}/${path} old)
    if(NOT new STREQUAL old)
      message(FATAL_ERROR "${path} is in the repository already, with other "
        "bytes: a version is published once")
    endif()
    set(${added} OFF PARENT_SCOPE)
    return()
  endif()
  get_filename_component(folder ${repository}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${package} ${repository}/${path})
  set(${added} ON PARENT_SCOPE)
endfunction()

# christmas_day_repository_sign(<key file> <index> <signature> [ARMOR])
# The key users are given, written to <key file> (ASCII-armoured with
# ARMOR), and the index's detached signature by OPENPGP_KEY, checked with
# that exported key alone, as users' apt or dnf will check it.
function(christmas_day_repository_sign key_file index signature)
  cmake_parse_arguments(PARSE_ARGV 3 S "ARMOR" "" "")
  set(armor "")
  if(S_ARMOR)
    set(armor ARMOR)
  endif()
  christmas_day_openpgp_export(KEY ${OPENPGP_KEY} OUT ${key_file} ${armor})
  christmas_day_openpgp_sign(KEY ${OPENPGP_KEY} DETACHED
    FILE ${index} SIGNATURE ${signature})
  christmas_day_openpgp_verify(KEYRING ${key_file}
    SIGNATURE ${signature} FILE ${index})
endfunction()
