# The whole release, made by one command (`cmake --workflow --preset dist`):
# the packages of every platform, each built in a tree of its own below this
# one, gathered in CHRISTMAS_DAY_DIST_DIR with their SHA256SUMS. A release
# needs every platform, so a missing tool stops it here, naming the package
# that brings it (the test run, unlike this, skips what it cannot build).
# Included from the top-level CMakeLists instead of the program's build.

set(CHRISTMAS_DAY_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH
  "Where the release's packages and SHA256SUMS are gathered")

set(missing "")
function(dist_needs program package)
  find_program(dist_${program} ${program})
  if(NOT dist_${program})
    set(missing "${missing}\n  ${program}: apt-get install ${package}"
      PARENT_SCOPE)
  endif()
endfunction()
dist_needs(dpkg-shlibdeps dpkg-dev)
dist_needs(rpmbuild rpm)
dist_needs(gzip gzip)
dist_needs(tar tar)
dist_needs(strip-nondeterminism strip-nondeterminism)
dist_needs(aarch64-linux-gnu-g++ g++-aarch64-linux-gnu)
dist_needs(x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64)
dist_needs(makensis nsis)
dist_needs(rsvg-convert librsvg2-bin)
dist_needs(icotool icoutils)
if(NOT EXISTS /usr/lib/aarch64-linux-gnu/libstdc++.so.6)
  # The arm64 .deb's dependencies are read from Debian's arm64 runtime.
  string(APPEND missing "\n  the arm64 C++ runtime: dpkg --add-architecture "
    "arm64 && apt-get update && apt-get install libstdc++6:arm64")
endif()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "A release is made for every platform, and this "
    "machine lacks:${missing}")
endif()

# Linux x86-64 (.deb, .rpm, .tar.gz), Linux arm64 (the same three) and
# Windows x64 (zip and installer), each configured, built and packed.
include(ExternalProject)
set(dist_toolchain_native "")
set(dist_toolchain_arm64 aarch64-linux-gnu.cmake)
set(dist_toolchain_windows mingw-w64-x86_64.cmake)
set(dist_package_dirs "")
foreach(platform native arm64 windows)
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
    -P ${CMAKE_CURRENT_LIST_DIR}/gather.cmake
  DEPENDS dist_native dist_arm64 dist_windows
  COMMENT "Gathering the release in ${CHRISTMAS_DAY_DIST_DIR}"
  VERBATIM)
