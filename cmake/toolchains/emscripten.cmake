# WebAssembly, with Debian's Emscripten: the program for Node.js (which runs
# it here, on pipes) and for the web page. Debian's emcc looks for its
# JavaScript packages (acorn) in Debian's Node.js folder, which a Node.js of
# another origin does not search; every compile and link is told where.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(emscripten_node_path ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${emscripten_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${emscripten_node_path})
