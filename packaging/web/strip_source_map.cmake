cmake_minimum_required(VERSION 3.25)
# An npm package's module as the page ships it: without the comment on its
# last line that names its source map, a file the npm package holds but the
# page does not ship (a browser's developer tools would ask for it, and
# report it missing). The build fails if the comment is not there as
# expected, as when a later version of the package changes it.
#   cmake -DIN=<the package's module>
#     -DOUT=<the page's> -P strip_source_map.cmake
file(READ ${IN} code)
get_filename_component(name ${IN} NAME)
string(REPLACE "." "\\." name "${name}")
set(comment "\n//# sourceMappingURL=${name}\\.map\n?$")
if(NOT code MATCHES "${comment}")
  message(FATAL_ERROR "${IN} does not end with the comment that names its "
    "source map: look again at what the page ships of it")
endif()
string(REGEX REPLACE "${comment}" "\n" code "${code}")
file(WRITE ${OUT} "${code}")
