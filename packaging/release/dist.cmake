# The whole release, made by one command (`cmake --workflow --preset dist`):
# every platform of packaging/platforms.json built and packed in a tree of its
# own below this one (trees.cmake), the static Linux programs linked with a
# C library fetched with its source (cmake/c_library.cmake), the formats
# made from the source, and
# exactly the declared files gathered in CHRISTMAS_DAY_DIST_DIR with their
# SHA256SUMS, and the release's own formats made from them (gather.cmake). A
# release needs every platform and format, so a missing tool, or a machine of
# another processor than the native platform's, stops it here, before
# anything is built, naming what it needs (the test run, unlike this, skips
# what it cannot build). Included at configure time from the top-level
# CMakeLists instead of the program's build.

set(CHRISTMAS_DAY_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH
  "Where the release's packages and SHA256SUMS are gathered")
include(${CMAKE_CURRENT_LIST_DIR}/../format_scripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/trees.cmake)
christmas_day_download_url_default(download_url)
set(CHRISTMAS_DAY_DOWNLOAD_URL ${download_url} CACHE STRING
  "Where the release is published: its files under <address>/<version>/, \
its repositories under <address>/apt/ and <address>/dnf/")

christmas_day_compiler_processor(processor)
christmas_day_release_missing(missing ${processor})
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "A release is made for every platform, and this "
    "machine lacks:\n  ${missing}")
endif()
christmas_day_check_release_names(${PROJECT_VERSION})

# The C library of the static Linux programs, with its source, which the
# release publishes: fetched once into the folder (a second build of the
# release, or one given a folder already fetched, fetches nothing).
set(CHRISTMAS_DAY_C_LIBRARY_FOLDER ${CMAKE_BINARY_DIR}/c-library CACHE PATH
  "Where the release fetches the C library its static Linux programs link, \
with its source (cmake/c_library.cmake)")
christmas_day_release_c_library(no_c_library ${CHRISTMAS_DAY_C_LIBRARY_FOLDER})
if(no_c_library)
  message(FATAL_ERROR "The release publishes the source of the C library "
    "its static Linux programs link, and no version of it could be had with "
    "its source: ${no_c_library}")
endif()

include(ExternalProject)
set(platform_targets "")
foreach(platform IN LISTS christmas_day_platforms)
  christmas_day_release_folder(tree ${CMAKE_BINARY_DIR} ${platform})
  christmas_day_release_folder(packages ${CMAKE_BINARY_DIR} ${platform}/packages)
  christmas_day_platform_tree_options(options ${platform})
  if(christmas_day_platform_${platform}_SYSTEM STREQUAL "linux")
    list(APPEND options
      -DCHRISTMAS_DAY_C_LIBRARY=${CHRISTMAS_DAY_C_LIBRARY_FOLDER})
  endif()
  ExternalProject_Add(dist_${platform}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${tree}
    CMAKE_ARGS ${options} -DBUILD_TESTING=OFF -DCHRISTMAS_DAY_WERROR=ON
      -DCHRISTMAS_DAY_NODE_PROGRAM=OFF
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${CMAKE_COMMAND} -E rm -rf ${packages}
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${tree}/CPackConfig.cmake
      -B ${packages})
  list(APPEND platform_targets dist_${platform})
endforeach()

# The formats made from the source itself, each by its script, every time.
set(source_targets "")
christmas_day_select(formats format SYSTEM source)
christmas_day_release_folder(source_folder ${CMAKE_BINARY_DIR} source)
foreach(format IN LISTS formats)
  christmas_day_release_names(file ${format} ${PROJECT_VERSION})
  christmas_day_format_command(command ${format} OUT ${source_folder}/${file}
    VERSION ${PROJECT_VERSION} DOWNLOAD_URL ${CHRISTMAS_DAY_DOWNLOAD_URL}
    HOMEPAGE ${PROJECT_HOMEPAGE_URL} DESCRIPTION ${PROJECT_DESCRIPTION})
  add_custom_target(dist_${format} COMMAND ${command}
    COMMENT "Making ${file}" VERBATIM)
  list(APPEND source_targets dist_${format})
endforeach()

# What writes the bill of materials: CycloneDX's library, installed as the
# lock file pins it, with bill.mjs beside it.
include(${PROJECT_SOURCE_DIR}/cmake/npm.cmake)
christmas_day_npm_script(bill_script ${CMAKE_CURRENT_LIST_DIR}/bill/bill.mjs)
christmas_day_release_folder(bill_folder ${CMAKE_BINARY_DIR} bill)
if(NOT bill_script STREQUAL "${bill_folder}/bill.mjs")
  message(FATAL_ERROR "bill.mjs is installed in ${bill_script}, not in the "
    "release's bill folder, ${bill_folder}")
endif()

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -DTREES=${CMAKE_BINARY_DIR}
    -DOUT=${CHRISTMAS_DAY_DIST_DIR} -DVERSION=${PROJECT_VERSION}
    -DC_LIBRARY=${CHRISTMAS_DAY_C_LIBRARY_FOLDER}
    -DDOWNLOAD_URL=${CHRISTMAS_DAY_DOWNLOAD_URL}
    -DHOMEPAGE=${PROJECT_HOMEPAGE_URL} -DDESCRIPTION=${PROJECT_DESCRIPTION}
    -P ${CMAKE_CURRENT_LIST_DIR}/gather.cmake
  DEPENDS ${platform_targets} ${source_targets} npm_packages
  COMMENT "Gathering the release in ${CHRISTMAS_DAY_DIST_DIR}"
  VERBATIM)
