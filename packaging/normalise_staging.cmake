# Run by cpack on the files it has installed for a package, before packing
# them: their times become the release's date and their permissions the
# usual ones (rw-r--r--, and rwxr-xr-x for programs and folders), whatever the
# clock and the umask were, so that no package carries either.
execute_process(
  COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec
    touch -h -d @${CHRISTMAS_DAY_SOURCE_DATE_EPOCH} {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND chmod -R u=rwX,go=rX ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
  COMMAND_ERROR_IS_FATAL ANY)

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
