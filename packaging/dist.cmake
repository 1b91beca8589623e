# The whole release, made by one command (`cmake --workflow --preset dist`):
# the packages of every platform, each built in a tree of its own below this
# one, gathered in CHRISTMAS_DAY_DIST_DIR with their SHA256SUMS. A release
# needs every platform, so a missing tool stops it here, naming the package
# that brings it (the test run, unlike this, skips what it cannot build).
# Included from the top-level CMakeLists instead of the program's build.

set(CHRISTMAS_DAY_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH
  "Where the release's packages and SHA256SUMS are gathered")

include(${CMAKE_CURRENT_LIST_DIR}/release_tools.cmake)
christmas_day_release_missing(missing)
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "A release is made for every platform, and this "
    "machine lacks:\n  ${missing}")
endif()

# Linux x86-64 (.deb, .rpm, .tar.gz), Linux arm64 (the same three), Windows
# x64 (zip and installer) and the web page (zip), each configured, built and
# packed.
include(ExternalProject)
set(dist_toolchain_native "")
set(dist_toolchain_arm64 aarch64-linux-gnu.cmake)
set(dist_toolchain_windows mingw-w64-x86_64.cmake)
set(dist_toolchain_web emscripten.cmake)
set(dist_package_dirs "")
foreach(platform native arm64 windows web)
  set(dir ${CMAKE_BINARY_DIR}/${platform})
  set(toolchain "")
  if(dist_toolchain_${platform})
    set(toolchain
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${dist_toolchain_${platform}})
  endif()
  ExternalProject_Add(dist_${platform}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS ${toolchain}
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DCHRISTMAS_DAY_WERROR=ON
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${CMAKE_CPACK_COMMAND} --config ${dir}/CPackConfig.cmake
      -B ${dir}/packages)
  list(APPEND dist_package_dirs ${dir}/packages)
endforeach()

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${CHRISTMAS_DAY_DIST_DIR}
    "-DPACKAGE_DIRS=${dist_package_dirs}"
    -DWINDOWS_TREE=${CMAKE_BINARY_DIR}/windows
    -DHOMEPAGE=${PROJECT_HOMEPAGE_URL}
    -P ${CMAKE_CURRENT_LIST_DIR}/gather.cmake
  DEPENDS dist_native dist_arm64 dist_windows dist_web
  COMMENT "Gathering the release in ${CHRISTMAS_DAY_DIST_DIR}"
  VERBATIM)
