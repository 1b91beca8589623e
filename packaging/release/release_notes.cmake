cmake_minimum_required(VERSION 3.25)
# The release notes of a version, a text file of the release (winget's
# manifests give its address): what packaging/debian/changelog says of
# that version, with its date. A format's script
# (packaging/format_scripts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
function(notes_entry text version weekday day month month_name year who
    items)
  set(entry "")
  if(version STREQUAL VERSION)
    set(entry "christmas_day ${version}, ${year}-${month}-${day}\n\n")
    foreach(item IN LISTS items)
      string(REPLACE "\n" "\n  " item "${item}")
      string(APPEND entry "- ${item}\n")
    endforeach()
  endif()
  set(${text} "${entry}" PARENT_SCOPE)
endfunction()
christmas_day_format_changelog(notes notes_entry)
if(notes STREQUAL "")
  message(FATAL_ERROR "packaging/debian/changelog has no entry for ${VERSION}")
endif()
file(WRITE ${OUT} "${notes}")
