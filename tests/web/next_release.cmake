cmake_minimum_required(VERSION 3.25)
# The page as its next release: a copy of the built page, made again by the
# web build's own last step (packaging/web/assemble_page.cmake) with another
# version, so that its page and its service worker are a new release's.
#   cmake -DPAGE=<the built page> -DOUT=<folder> -DSOURCE=<packaging/web>
#     -DVERSION=<the next version> -P next_release.cmake
file(REMOVE_RECURSE ${OUT})
file(COPY ${PAGE}/ DESTINATION ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -DPAGE=${OUT} -DSOURCE=${SOURCE}
    -DVERSION=${VERSION} -P ${SOURCE}/assemble_page.cmake
  COMMAND_ERROR_IS_FATAL ANY)
