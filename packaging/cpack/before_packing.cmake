# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the files it has installed for a
# package, before packing them: its Linux programs lose the compiler's notes
# as dh_strip takes them out, and the files' times become the release's date
# and their permissions the usual ones, so that no package carries the clock
# or the umask.

# cpack has stripped the programs' symbols (CPACK_STRIP_FILES); the
# compilers' names (.comment) and the unallocated notes are left, which no
# one reads at run time. Taken out here, with the tree's own strip, the same
# for every package; a strip that fails stops the package (rpmbuild's own
# step of this would let it fail unseen, with the machine's strip, which
# knows no other processor).
file(GLOB_RECURSE installed LIST_DIRECTORIES false
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS installed)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  if(NOT EXISTS "${CHRISTMAS_DAY_STRIP}")
    message(FATAL_ERROR "no strip for ${file}: the tree found none")
  endif()
  execute_process(COMMAND ${CHRISTMAS_DAY_STRIP} --remove-section=.comment
      --remove-section=.note ${file}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# A signed release's Windows programs are signed before they are packed
# (packaging/release/gather.cmake asks for this), and before their time is
# set: a signed program is a new file, which would otherwise carry the clock.
if(CHRISTMAS_DAY_SIGN_WINDOWS)
  include(${CMAKE_CURRENT_LIST_DIR}/../release/signing.cmake)
  christmas_day_signing_keys(openpgp authenticode)
  file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe)
  foreach(program IN LISTS programs)
    christmas_day_sign_pe(KEY ${authenticode} URL ${CPACK_PACKAGE_HOMEPAGE_URL}
      FILE ${program})
  endforeach()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/normalise_files.cmake)
christmas_day_normalise_files(${CPACK_TEMPORARY_INSTALL_DIRECTORY})

# What the uninstaller deletes, which cpack would list in the file system's
# order (so that the same installer would come out different on another
# machine): the same files and folders, in order of name.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(SORT files)
  set(CPACK_NSIS_DELETE_FILES "")
  foreach(file IN LISTS files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${file}\"\n")
  endforeach()
  # Innermost folders first, so that each is empty when its turn comes.
  list(SORT entries ORDER DESCENDING)
  set(CPACK_NSIS_DELETE_DIRECTORIES "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${root}/${entry})
      string(REPLACE "/" "\\" entry "${entry}")
      string(APPEND CPACK_NSIS_DELETE_DIRECTORIES
        "  RMDir \"$INSTDIR\\${entry}\"\n")
    endif()
  endforeach()
endif()
