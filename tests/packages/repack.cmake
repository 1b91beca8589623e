# A next release's packages, for the tests of what a next release makes
# (repositories/next_release.cmake, windows/manifests/next_manifests.cmake):
# the same program packed again, with another version, by the cpack
# generators of the formats that some of the release's own formats are made
# from, in the given build trees. Included by those cmake -P scripts.
#
# christmas_day_repack(<folder> VERSION <version> FORMATS <format>...
#   TREES <build tree>...)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/formats.cmake)

function(christmas_day_repack folder)
  cmake_parse_arguments(R "" "VERSION" "FORMATS;TREES" ${ARGN})
  set(generators "")
  foreach(format IN LISTS R_FORMATS)
    foreach(from IN LISTS christmas_day_format_${format}_FROM)
      list(APPEND generators ${christmas_day_format_${from}_GENERATOR})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES generators)
  foreach(tree IN LISTS R_TREES)
    execute_process(COMMAND ${CMAKE_CPACK_COMMAND}
        --config ${tree}/CPackConfig.cmake -G "${generators}"
        -B ${folder} -D CPACK_PACKAGE_VERSION=${R_VERSION}
      RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cpack of ${tree} at ${R_VERSION} failed:\n${log}")
    endif()
  endforeach()
endfunction()
