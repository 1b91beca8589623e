# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the package it has made, to take
# out what cpack leaves of the machine it ran on; every time, owner and
# permission of the packed files is the release's already
# (before_packing.cmake, SOURCE_DATE_EPOCH). Each format names its step in
# packaging/formats.json, which reaches here as CHRISTMAS_DAY_NORMALISE:
#   - deb: cpack gives the ar members the umask's permissions, and counts
#     the folders' sizes on this file system into Installed-Size: dpkg-deb
#     packs the same files again, with Installed-Size counted as
#     dpkg-gencontrol counts it;
#   - tar: cpack writes an archive's members in the order the file system
#     lists them, which differs from one file system to another: the .tar.gz
#     is written again with its members sorted by name;
#   - zip: the same, put in order by Debian's strip-nondeterminism;
#   - none: the tool that packs it (rpmbuild, makensis) makes the same bytes
#     from the same files.
include(${CMAKE_CURRENT_LIST_DIR}/normalise_files.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/reproducible_tar.cmake)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(CHRISTMAS_DAY_NORMALISE STREQUAL "deb")
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree}
      COMMAND_ERROR_IS_FATAL ANY)
    christmas_day_normalise_files(${tree})
    # A KiB for each started KiB of a file, and one for each folder.
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
    set(kib 0)
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^DEBIAN(/|$)")
        continue()
      elseif(IS_DIRECTORY ${tree}/${entry})
        math(EXPR kib "${kib} + 1")
      else()
        file(SIZE ${tree}/${entry} bytes)
        math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
      endif()
    endforeach()
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n"
      "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    execute_process(
      COMMAND dpkg-deb --root-owner-group -Zgzip -z9 --build ${tree} ${package}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
  elseif(CHRISTMAS_DAY_NORMALISE STREQUAL "tar")
    set(unpacked ${package}.members)
    file(REMOVE_RECURSE ${unpacked})
    file(MAKE_DIRECTORY ${unpacked})
    execute_process(COMMAND tar -xpzf ${package} -C ${unpacked}
      COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB top RELATIVE ${unpacked} ${unpacked}/*)
    christmas_day_tar_gz(${package} ${unpacked}
      ${CHRISTMAS_DAY_SOURCE_DATE_EPOCH} --sort=name ${top})
    file(REMOVE_RECURSE ${unpacked})
  elseif(CHRISTMAS_DAY_NORMALISE STREQUAL "zip")
    find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
    # A zip records local time: the release's date is written as in UTC,
    # wherever the build runs.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
        ${STRIP_NONDETERMINISM} --type zip
        --timestamp ${CHRISTMAS_DAY_SOURCE_DATE_EPOCH} ${package}
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT CHRISTMAS_DAY_NORMALISE STREQUAL "none")
    message(FATAL_ERROR "${package}: no normalising step "
      "'${CHRISTMAS_DAY_NORMALISE}'")
  endif()
endforeach()
