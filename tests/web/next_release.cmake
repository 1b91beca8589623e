cmake_minimum_required(VERSION 3.25)
# The page as its next release: a copy of the built page, each file that can
# carry a mark marked (scripts and styles with a comment, the program with a
# custom section, which WebAssembly ignores), so that a page given files of
# both releases would tell them apart; then made again by the web build's
# own last step (packaging/web/assemble_page.cmake) with another version, so
# that its page and its service worker are a new release's.
#   cmake -DPAGE=<the built page> -DOUT=<folder> -DSOURCE=<packaging/web>
#     -DVERSION=<the next version> -P next_release.cmake
file(REMOVE_RECURSE ${OUT})
file(COPY ${PAGE}/ DESTINATION ${OUT})
file(GLOB marked ${OUT}/*.js ${OUT}/*.mjs ${OUT}/*.css)
foreach(file IN LISTS marked)
  file(APPEND ${file} "\n/* christmas_day ${VERSION} */\n")
endforeach()
# A custom section: id 0, its size, then its name's length and name, and
# the version (sizes below 128 are one byte).
string(LENGTH "${VERSION}" length)
math(EXPR size "1 + 7 + ${length}")
execute_process(COMMAND sh -c
    "printf \"\\\\000\\\\$(printf %03o $1)\\\\007release%s\" \"$2\" >>\"$3\""
    marker ${size} ${VERSION} ${OUT}/christmas_day.wasm
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -DPAGE=${OUT} -DSOURCE=${SOURCE}
    -DVERSION=${VERSION} -P ${SOURCE}/assemble_page.cmake
  COMMAND_ERROR_IS_FATAL ANY)
