# Clang with LLVM's C++ library, libc++: the standard library that macOS and
# FreeBSD users build with, so that its formatted extraction is tested too.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
