cmake_minimum_required(VERSION 3.25)
# The page's last step, once every other file of it is in its folder: the
# page itself with the release's version, then the service worker, which
# keeps the folder's files as one release, in a cache named for its version
# and a digest of the files, so that any change to any of them is a new
# release to the visitors' browsers.
#   cmake -DPAGE=<the page's folder> -DSOURCE=<packaging/web>
#     -DVERSION=<version> -P assemble_page.cmake
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE}/index.html ${PAGE}/index.html @ONLY)

file(GLOB files LIST_DIRECTORIES false RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests "${digest}  ${file}\n")
endforeach()
string(SHA256 release "${digests}")
string(SUBSTRING ${release} 0 16 release)
set(CACHE_NAME "${CACHE_PREFIX}${VERSION} ${release}")
# The folder itself, as a visitor opens it, and each file.
list(TRANSFORM files PREPEND "  '")
list(TRANSFORM files APPEND "',")
list(JOIN files "\n" FILES)
string(PREPEND FILES "  './',\n")
configure_file(${SOURCE}/service_worker.js ${PAGE}/service_worker.js @ONLY)
