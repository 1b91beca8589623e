cmake_minimum_required(VERSION 3.25)
# The manifests of a next release, to compare with the release's: the
# Windows tree packed again with the next version (the formats the
# manifests are made from, as the installer tests pack an older version),
# and each manifest made from them by its script, as the release makes it.
#   cmake -DTREE=<the Windows tree> -DVERSION=<next version>
#     -DDOWNLOAD_URL=<address> -DHOMEPAGE=<site> -DDESCRIPTION=<its line>
#     -DFORMATS=<the manifests'>
#     -DOUT=<folder> -P next_manifests.cmake
# OUT/packages: the next version's packages; OUT/<name>: each manifest.
include(${CMAKE_CURRENT_LIST_DIR}/../../../packaging/format_scripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../packages/repack.cmake)
file(REMOVE_RECURSE ${OUT})
christmas_day_repack(${OUT}/packages VERSION ${VERSION} FORMATS ${FORMATS}
  TREES ${TREE})
foreach(format IN LISTS FORMATS)
  christmas_day_release_names(name ${format} ${VERSION})
  christmas_day_make_format(${format} OUT ${OUT}/${name} VERSION ${VERSION}
    DOWNLOAD_URL ${DOWNLOAD_URL} HOMEPAGE ${HOMEPAGE} DESCRIPTION ${DESCRIPTION}
    FROM_FOLDER ${OUT}/packages)
endforeach()
