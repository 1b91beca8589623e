cmake_minimum_required(VERSION 3.25)
# Gathers the release's files in one folder, with SHA256SUMS beside them in
# sha256sum's format, so that `sha256sum -c SHA256SUMS` checks them. Which
# files, and how each is signed, is what packaging/formats.cmake declares,
# as dist.cmake lists it: a declared file missing, or a file no format
# declares in a folder cpack packed into, stops the release.
# Where the maintainers give their keys (signing.cmake), the release is
# signed on the way, after it is made: the Windows programs are packed again
# with Authenticode signatures on the exe, the uninstaller and the
# installer; the .rpms get rpm's own signature; and SHA256SUMS, made last,
# gets a detached OpenPGP signature, SHA256SUMS.asc.
#   cmake -DOUT=<folder> -DFILES=<dist's list> -DHOMEPAGE=<the project's URL>
#     -P gather.cmake
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
christmas_day_authenticode_given(authenticode)
christmas_day_openpgp_given(openpgp)

# christmas_day_release_file(<path> <how it is signed> [<its build tree>])
set(files "")
macro(christmas_day_release_file path sign)
  list(APPEND files ${path})
  set(sign_${path} ${sign})
  set(tree_${path} "${ARGN}")
endmacro()
# christmas_day_release_folder(<folder cpack packed into>)
set(folders "")
macro(christmas_day_release_folder folder)
  list(APPEND folders ${folder})
endmacro()
include(${FILES})

foreach(folder IN LISTS folders)
  file(GLOB made LIST_DIRECTORIES false ${folder}/*)
  foreach(path IN LISTS made)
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
  get_filename_component(name ${path} NAME)
  file(COPY_FILE ${path} ${OUT}/${name})
  list(APPEND names ${name})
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
    get_filename_component(name ${path} NAME)
    if(sign_${path} STREQUAL "authenticode")
      christmas_day_sign_pe(${signed_dir}/${name})
    endif()
    file(COPY_FILE ${signed_dir}/${name} ${OUT}/${name})
  endforeach()
  list(APPEND signed "the Windows exe, uninstaller and installer (Authenticode)")
endif()
if(openpgp)
  foreach(path IN LISTS files)
    if(sign_${path} STREQUAL "rpm")
      get_filename_component(name ${path} NAME)
      christmas_day_sign_rpm(${OUT}/${name})
    endif()
  endforeach()
  list(APPEND signed "the .rpms (rpm's own signature)")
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
