cmake_minimum_required(VERSION 3.25)
# Gathers the release's files in one folder, with SHA256SUMS beside them in
# sha256sum's format, so that `sha256sum -c SHA256SUMS` checks them. Which
# files, under which names, and how each is signed, is what
# packaging/formats.cmake declares, as dist.cmake lists it: a declared file
# missing, or a file no format declares in a folder cpack packed into, stops
# the release.
# Where the maintainers give their keys (signing.cmake), the release is
# signed on the way, after it is made: the Windows programs are packed again
# with Authenticode signatures on the exe, the uninstaller and the
# installer; the .rpms get rpm's own signature. Then the formats made from
# the gathered files are made, each by its script: a repository, whose
# indexes are signed with the OpenPGP key, only where that key is given
# (else its unsigned indexes are left in UNSIGNED_DIR, not in the release).
# Last, SHA256SUMS, of the files (the folders carry their own signatures),
# gets a detached OpenPGP signature, SHA256SUMS.asc.
#   cmake -DOUT=<folder> -DFILES=<dist's list> -DUNSIGNED_DIR=<folder>
#     -DHOMEPAGE=<the project's site> -DVERSION=<version>
#     -DDOWNLOAD_URL=<the release's address> -DSOURCE=<source>
#     -P gather.cmake
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
christmas_day_authenticode_given(authenticode)
christmas_day_openpgp_given(openpgp)

# christmas_day_release_file(<path> <name in the release> <how it is signed>
#   [<its build tree>])
set(files "")
macro(christmas_day_release_file path name sign)
  list(APPEND files ${path})
  set(name_${path} ${name})
  set(sign_${path} ${sign})
  set(tree_${path} "${ARGN}")
endmacro()
# christmas_day_release_folder(<folder cpack packed into>)
set(folders "")
macro(christmas_day_release_folder folder)
  list(APPEND folders ${folder})
endmacro()
# christmas_day_release_made(<name> <script> <how it is signed>
#   <names of the files it is made from>...)
set(made "")
macro(christmas_day_release_made name script sign)
  list(APPEND made ${name})
  set(script_${name} ${script})
  set(sign_${name} ${sign})
  set(from_${name} ${ARGN})
endmacro()
include(${FILES})

foreach(folder IN LISTS folders)
  file(GLOB packed LIST_DIRECTORIES true ${folder}/*)
  # (cpack's own working folder aside)
  list(FILTER packed EXCLUDE REGEX "/_CPack_Packages$")
  foreach(path IN LISTS packed)
    if(NOT path IN_LIST files)
      message(FATAL_ERROR "${path} is no format of packaging/formats.cmake")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(names "")
foreach(path IN LISTS files)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "the release lacks ${path}")
  endif()
  set(name ${name_${path}})
  if(IS_DIRECTORY ${path})
    file(COPY ${path}/ DESTINATION ${OUT}/${name})
  else()
    file(COPY_FILE ${path} ${OUT}/${name})
    list(APPEND names ${name})
  endif()
endforeach()
list(SORT names)

set(signed "")
if(authenticode)
  # The Windows packages made again, with the programs signed as they are
  # packed (cpack's staging script and NSIS's !uninstfinalize); a package
  # that is itself a program is signed after.
  set(CPACK_PACKAGE_HOMEPAGE_URL ${HOMEPAGE})
  set(repacked "")
  foreach(path IN LISTS files)
    if(NOT sign_${path} MATCHES "^authenticode")
      continue()
    endif()
    set(signed_dir ${tree_${path}}/signed-packages)
    if(NOT signed_dir IN_LIST repacked)
      file(REMOVE_RECURSE ${signed_dir})
      execute_process(
        COMMAND ${CMAKE_CPACK_COMMAND}
          --config ${tree_${path}}/CPackConfig.cmake
          -B ${signed_dir} -D CHRISTMAS_DAY_SIGN_WINDOWS=ON
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cpack of the signed Windows packages failed:\n${log}")
      endif()
      list(APPEND repacked ${signed_dir})
    endif()
    set(name ${name_${path}})
    get_filename_component(packed ${path} NAME)
    if(sign_${path} STREQUAL "authenticode")
      christmas_day_sign_pe(${signed_dir}/${packed})
    endif()
    file(COPY_FILE ${signed_dir}/${packed} ${OUT}/${name})
  endforeach()
  list(APPEND signed "the Windows exe, uninstaller and installer (Authenticode)")
endif()
if(openpgp)
  foreach(path IN LISTS files)
    if(sign_${path} STREQUAL "rpm")
      christmas_day_sign_rpm(${OUT}/${name_${path}})
    endif()
  endforeach()
  list(APPEND signed "the .rpms (rpm's own signature)")
endif()

# What is made from the gathered files, each in turn (one may be made from
# another).
set(unsigned_indexes "")
set(signed_indexes "")
foreach(name IN LISTS made)
  set(from ${from_${name}})
  list(TRANSFORM from PREPEND ${OUT}/)
  set(where ${OUT}/${name})
  set(unsigned "")
  if(sign_${name} STREQUAL "index" AND NOT openpgp)
    set(where ${UNSIGNED_DIR}/${name})
    set(unsigned -DUNSIGNED=ON)
    list(APPEND unsigned_indexes ${name})
  elseif(sign_${name} STREQUAL "index")
    list(APPEND signed_indexes ${name})
  endif()
  file(REMOVE_RECURSE ${where})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DVERSION=${VERSION} -DHOMEPAGE=${HOMEPAGE}
      -DDOWNLOAD_URL=${DOWNLOAD_URL} -DSOURCE=${SOURCE} "-DFILES=${from}"
      -DOUT=${where} ${unsigned} -P ${script_${name}}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} could not be made:\n${log}")
  endif()
  string(REGEX REPLACE "^-- " "" log "${log}")
  string(STRIP "${log}" log)
  message(STATUS "${log}")
endforeach()
if(signed_indexes)
  list(APPEND signed "the repositories' indexes (OpenPGP)")
endif()

set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${OUT}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${OUT}/SHA256SUMS "${sums}")
if(openpgp)
  christmas_day_sign_detached(${OUT}/SHA256SUMS)
  list(APPEND signed "SHA256SUMS (SHA256SUMS.asc, OpenPGP)")
endif()

list(LENGTH names count)
message(STATUS "${count} packages and SHA256SUMS in ${OUT}:\n${sums}")
if(signed)
  list(JOIN signed "; " signed)
  message(STATUS "Signed: ${signed}. The .debs are not signed one by one: "
    "Debian signs the repositories that serve them.")
else()
  message(STATUS "The release is unsigned: no CHRISTMAS_DAY_SIGNING_GPG_KEY "
    "or CHRISTMAS_DAY_SIGNING_P12 was given (see docs/releasing.md).")
endif()
if(unsigned_indexes)
  list(JOIN unsigned_indexes ", " unsigned_indexes)
  message(STATUS "No repository in the release (${unsigned_indexes}): apt "
    "and dnf refuse an unsigned one, and it needs "
    "CHRISTMAS_DAY_SIGNING_GPG_KEY. Its unsigned indexes are in "
    "${UNSIGNED_DIR}.")
endif()
