# The whole release, made by one command (`cmake --workflow --preset dist`):
# every platform of packaging/formats.cmake built and packed in a tree of its
# own below this one, the formats made from the source, and exactly the
# declared files gathered in CHRISTMAS_DAY_DIST_DIR with their SHA256SUMS,
# and the formats made from them (gather.cmake). A release needs every
# platform and format, so a missing tool stops it here, naming the package
# that brings it (the test run, unlike this, skips what it cannot build).
# Included at configure time from the top-level CMakeLists instead of the
# program's build.

set(CHRISTMAS_DAY_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH
  "Where the release's packages and SHA256SUMS are gathered")
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)
christmas_day_download_url_default(download_url)
set(CHRISTMAS_DAY_DOWNLOAD_URL ${download_url} CACHE STRING
  "Where the release is published: its files under <address>/<version>/, \
its repositories under <address>/apt/ and <address>/dnf/")

christmas_day_release_missing(missing)
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "A release is made for every platform, and this "
    "machine lacks:\n  ${missing}")
endif()

# What gather.cmake is to collect: each declared file, its name in the
# release, the tree that made it and how a signed release signs it; the
# folders cpack packs into, where no other file may turn up; and the formats
# made from the gathered files.
set(release_files "")
function(expect_file format tree path)
  get_filename_component(name ${path} NAME)
  string(APPEND release_files "christmas_day_release_file(${path} ${name} \
${christmas_day_format_${format}_SIGN} ${tree})\n")
  set(release_files "${release_files}" PARENT_SCOPE)
endfunction()
# The arguments every format's script takes (formats.cmake), less its own.
set(script_arguments -DVERSION=${PROJECT_VERSION}
  -DDOWNLOAD_URL=${CHRISTMAS_DAY_DOWNLOAD_URL} -DSOURCE=${PROJECT_SOURCE_DIR}
  -DHOMEPAGE=${PROJECT_HOMEPAGE_URL})

include(ExternalProject)
set(platform_targets "")
foreach(platform IN LISTS christmas_day_platforms)
  set(dir ${CMAKE_BINARY_DIR}/${platform})
  set(toolchain "")
  if(christmas_day_platform_${platform}_TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${christmas_day_platform_${platform}_TOOLCHAIN})
  endif()
  # Its formats: packed by cpack, then those its scripts make from the tree.
  christmas_day_formats_of(${christmas_day_platform_${platform}_SYSTEM} formats)
  set(scripts "")
  foreach(format IN LISTS formats)
    christmas_day_format_file(file ${format} ${PROJECT_VERSION}
      ${christmas_day_platform_${platform}_PROCESSOR})
    expect_file(${format} ${dir} ${dir}/packages/${file})
    if(christmas_day_format_${format}_SCRIPT)
      list(APPEND scripts COMMAND ${CMAKE_COMMAND} ${script_arguments}
        -DTREE=${dir} -DOUT=${dir}/packages/${file}
        -P ${PROJECT_SOURCE_DIR}/packaging/${christmas_day_format_${format}_SCRIPT})
    endif()
  endforeach()
  ExternalProject_Add(dist_${platform}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS ${toolchain}
      -DCHRISTMAS_DAY_PLATFORM=${platform}
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DCHRISTMAS_DAY_WERROR=ON
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/packages
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${dir}/CPackConfig.cmake
      -B ${dir}/packages
    ${scripts})
  list(APPEND platform_targets dist_${platform})
  string(APPEND release_files "christmas_day_release_folder(${dir}/packages)\n")
endforeach()

# The formats made from the source itself, each by its script, every time.
set(source_targets "")
christmas_day_formats_of(source formats)
foreach(format IN LISTS formats)
  christmas_day_format_file(file ${format} ${PROJECT_VERSION} "")
  set(path ${CMAKE_BINARY_DIR}/source/${file})
  add_custom_target(dist_${format}
    COMMAND ${CMAKE_COMMAND} ${script_arguments} -DOUT=${path}
      -P ${PROJECT_SOURCE_DIR}/packaging/${christmas_day_format_${format}_SCRIPT}
    COMMENT "Making ${file}"
    VERBATIM)
  list(APPEND source_targets dist_${format})
  expect_file(${format} "" ${path})
endforeach()

# The formats made from the gathered files, once they are signed: each
# script's, with the files of its FROM formats.
christmas_day_formats_of(release formats)
foreach(format IN LISTS formats)
  christmas_day_format_file(file ${format} ${PROJECT_VERSION} "")
  set(from "")
  foreach(from_format IN LISTS christmas_day_format_${format}_FROM)
    christmas_day_format_files(names ${from_format} ${PROJECT_VERSION})
    list(APPEND from ${names})
  endforeach()
  string(APPEND release_files "christmas_day_release_made(${file} \
${PROJECT_SOURCE_DIR}/packaging/${christmas_day_format_${format}_SCRIPT} \
${christmas_day_format_${format}_SIGN} ${from})\n")
endforeach()

set(release_list ${CMAKE_BINARY_DIR}/release_files.cmake)
file(WRITE ${release_list} "${release_files}")
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${CHRISTMAS_DAY_DIST_DIR}
    -DFILES=${release_list} -DUNSIGNED_DIR=${CMAKE_BINARY_DIR}/unsigned
    ${script_arguments}
    -P ${CMAKE_CURRENT_LIST_DIR}/gather.cmake
  DEPENDS ${platform_targets} ${source_targets}
  COMMENT "Gathering the release in ${CHRISTMAS_DAY_DIST_DIR}"
  VERBATIM)
