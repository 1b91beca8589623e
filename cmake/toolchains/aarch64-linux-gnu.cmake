# Cross build for 64-bit ARM Linux (Raspberry Pi OS, Debian arm64) with
# Debian's cross compiler; what it builds runs here under qemu-user (its
# launcher in packaging/platforms.json), with the runtime the compiler names.
include(${CMAKE_CURRENT_LIST_DIR}/../cross_runtime.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

christmas_day_compiler_runtime(CMAKE_FIND_ROOT_PATH ${CMAKE_CXX_COMPILER})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program linked statically takes Debian's multiarch arm64 C library
# (libc6-dev:arm64), where it is installed, rather than the cross
# toolchain's own copy: multiarch makes it the same version as the x86-64
# one, so that both processors' static programs carry one glibc, whose
# source the release publishes once. (The top-level CMakeLists adds these
# where it links statically.)
if(EXISTS /usr/lib/aarch64-linux-gnu/libc.a)
  set(CHRISTMAS_DAY_STATIC_LINK_OPTIONS -B/usr/lib/aarch64-linux-gnu/
    -L/usr/lib/aarch64-linux-gnu)
endif()
