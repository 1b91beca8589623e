# Gathers the packages of a release in one folder, with SHA256SUMS beside
# them in sha256sum's format, so that `sha256sum -c SHA256SUMS` checks them.
# Where the maintainers give their keys (packaging/signing.cmake), the
# release is signed on the way, after it is made: the Windows programs are
# packed again with Authenticode signatures on the exe, the uninstaller and
# the installer; the .rpms get rpm's own signature; and SHA256SUMS, made
# last, gets a detached OpenPGP signature, SHA256SUMS.asc.
#   -DOUT=<folder> -DPACKAGE_DIRS=<the platforms' package folders>
#   -DWINDOWS_TREE=<the Windows build tree> -DHOMEPAGE=<the project's URL>
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
christmas_day_authenticode_given(authenticode)
christmas_day_openpgp_given(openpgp)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(names "")
foreach(dir IN LISTS PACKAGE_DIRS)
  file(GLOB packages LIST_DIRECTORIES false
    ${dir}/*.deb ${dir}/*.rpm ${dir}/*.tar.gz ${dir}/*.zip ${dir}/*.exe)
  foreach(package IN LISTS packages)
    get_filename_component(name ${package} NAME)
    file(COPY_FILE ${package} ${OUT}/${name})
    list(APPEND names ${name})
  endforeach()
endforeach()
list(SORT names)

set(signed "")
if(authenticode)
  # The same packages made again, with the programs signed as they are
  # packed (cpack's staging script and NSIS's !uninstfinalize).
  set(signed_dir ${WINDOWS_TREE}/signed-packages)
  file(REMOVE_RECURSE ${signed_dir})
  execute_process(
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${WINDOWS_TREE}/CPackConfig.cmake
      -B ${signed_dir} -D CHRISTMAS_DAY_SIGN_WINDOWS=ON
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack of the signed Windows packages failed:\n${log}")
  endif()
  set(CPACK_PACKAGE_HOMEPAGE_URL ${HOMEPAGE})
  file(GLOB installers ${signed_dir}/*.exe)
  foreach(installer IN LISTS installers)
    christmas_day_sign_pe(${installer})
  endforeach()
  file(GLOB windows_packages ${signed_dir}/*.exe ${signed_dir}/*.zip)
  foreach(package IN LISTS windows_packages)
    get_filename_component(name ${package} NAME)
    file(COPY_FILE ${package} ${OUT}/${name})
  endforeach()
  list(APPEND signed "the Windows exe, uninstaller and installer (Authenticode)")
endif()
if(openpgp)
  file(GLOB rpms ${OUT}/*.rpm)
  foreach(rpm IN LISTS rpms)
    christmas_day_sign_rpm(${rpm})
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
