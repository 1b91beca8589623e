cmake_minimum_required(VERSION 3.25)
# The manifests of a next release, to compare with the release's: the
# Windows tree packed again with the next version (the formats the
# manifests are made from, as the installer tests pack an older version),
# and each manifest made from them by its script, as the release makes it.
#   cmake -DTREE=<the Windows tree> -DVERSION=<next version>
#     -DDOWNLOAD_URL=<address> -DHOMEPAGE=<site> -DFORMATS=<the manifests'>
#     -DOUT=<folder> -P next_manifests.cmake
# OUT/packages: the next version's packages; OUT/<name>: each manifest.
include(${CMAKE_CURRENT_LIST_DIR}/../../../packaging/format_scripts.cmake)
file(REMOVE_RECURSE ${OUT})
set(generators "")
foreach(format IN LISTS FORMATS)
  foreach(from IN LISTS christmas_day_format_${format}_FROM)
    list(APPEND generators ${christmas_day_format_${from}_GENERATOR})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES generators)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${TREE}/CPackConfig.cmake
    -G "${generators}" -B ${OUT}/packages -D CPACK_PACKAGE_VERSION=${VERSION}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack at ${VERSION} failed:\n${log}")
endif()
foreach(format IN LISTS FORMATS)
  christmas_day_release_names(name ${format} ${VERSION})
  christmas_day_make_format(${format} OUT ${OUT}/${name} VERSION ${VERSION}
    DOWNLOAD_URL ${DOWNLOAD_URL} HOMEPAGE ${HOMEPAGE}
    FROM_FOLDER ${OUT}/packages)
endforeach()
