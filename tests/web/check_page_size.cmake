cmake_minimum_required(VERSION 3.25)
# What a visitor's browser downloads and compiles to run the program, the
# WebAssembly and its glue, holds to a size: at most LIMIT bytes together.
#   cmake -DPAGE=<the page's folder> -DLIMIT=<bytes> -P check_page_size.cmake
file(SIZE ${PAGE}/christmas_day.wasm wasm)
file(SIZE ${PAGE}/christmas_day.js glue)
math(EXPR both "${wasm} + ${glue}")
if(both GREATER LIMIT)
  message(FATAL_ERROR "christmas_day.wasm (${wasm} bytes) and christmas_day.js "
    "(${glue}) come to ${both} bytes, over ${LIMIT}")
endif()
message(STATUS "christmas_day.wasm ${wasm} bytes and christmas_day.js ${glue}: "
  "${both}, within ${LIMIT}")
