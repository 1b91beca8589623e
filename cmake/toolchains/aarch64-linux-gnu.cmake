# Cross build for 64-bit ARM Linux (Raspberry Pi OS, Debian arm64) with
# Debian's cross compiler; what it builds runs here under qemu-user (its
# launcher in packaging/formats.cmake, beside the sysroot both use).
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/formats.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH ${christmas_day_platform_arm64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
