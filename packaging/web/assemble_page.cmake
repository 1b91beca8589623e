cmake_minimum_required(VERSION 3.25)
# The page's last step, once every other file of it is in its folder: the
# page itself with the release's version, then the service worker, which
# keeps the folder's files as one release, in a cache named for its version
# and a digest of the files, so that any change to any of them is a new
# release to the visitors' browsers.
#
# The folder holds exactly the files page.json declares. The page asks for
# its files with the release's tag, the digest, as their query
# ("terminale.js?<tag>"), so that a file's address is its release's
# alone: whoever serves it, the worker or the browser's own routes to the
# release's cache (which know nothing of pages), serves the release the page
# is of. The tags are written here, into the page, our modules' imports and
# the manifest's icons, and left out of the digest, so that the digest is
# the same however often this step runs on a folder. The licences and the
# notices, which the page links and a visitor opens as pages of their own,
# keep their plain names. Our modules lose their lines of comment, which
# every visitor would download for no use (the source keeps them; a line
# with code keeps its own).
#   cmake -DPAGE=<the page's folder> -DSOURCE=<packaging/web>
#     -DVERSION=<version> -P assemble_page.cmake
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)
file(REAL_PATH ${PAGE} PAGE)
file(REAL_PATH ${SOURCE} SOURCE)
set(PROJECT_VERSION ${VERSION})

christmas_day_page_files(files)
christmas_day_page_modules(modules)
file(GLOB present LIST_DIRECTORIES false RELATIVE ${PAGE} ${PAGE}/*)
set(made_here index.html service_worker.js)
foreach(file IN LISTS present)
  if(NOT file IN_LIST files)
    message(FATAL_ERROR "${PAGE}/${file} is no file of the page (page.json): "
      "declare it, or remove it if an older build left it")
  endif()
endforeach()
foreach(file IN LISTS files)
  if(NOT file IN_LIST present AND NOT file IN_LIST made_here)
    message(FATAL_ERROR "the page has no ${file}, which page.json declares")
  endif()
endforeach()

# Where a file names another of the page (and its tag, once it has one):
# our modules' imports, the manifest's icons.
foreach(module IN LISTS modules)
  set(names_in_${module} "(from '\\./[^'?]+)(\\?[0-9a-f]*)?(')")
endforeach()
set(names_in_manifest.webmanifest "(\"src\": \"[^\"?]+)(\\?[0-9a-f]*)?(\")")
file(READ ${SOURCE}/index.html page)
# Every module and library the page does not load by a script of its own is
# preloaded, so that all are asked for at once rather than one after the
# other as the imports find them: the libraries first, the largest.
christmas_day_page_read(libraries libraries)
set(preloads "")
foreach(module IN LISTS libraries modules)
  string(REPLACE "." "\\." pattern "${module}")
  if(NOT page MATCHES "<script type=\"module\"[^>]* src=\"${pattern}@RELEASE_TAG@\"")
    list(APPEND preloads "<link rel=\"modulepreload\" href=\"${module}@RELEASE_TAG@\">")
  endif()
endforeach()
list(JOIN preloads "\n  " preloads)
string(REPLACE "@MODULE_PRELOADS@" "${preloads}" page "${page}")
# A file's text with the given tag; with none, as its source has it.
function(with_tag file tag out)
  if(tag STREQUAL "")
    set(query "")
  else()
    set(query "?${tag}")
  endif()
  if(file STREQUAL "index.html")
    set(RELEASE_TAG "${query}")
    string(CONFIGURE "${page}" text @ONLY)
  else()
    file(READ ${PAGE}/${file} text)
    if(DEFINED names_in_${file})
      string(REGEX REPLACE "${names_in_${file}}" "\\1${query}\\3" text "${text}")
    endif()
    if(file IN_LIST modules)
      string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
      string(SUBSTRING "${text}" 1 -1 text)
    endif()
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(digests "")
foreach(file IN LISTS files)
  with_tag(${file} "" text)
  string(SHA256 digest "${text}")
  string(APPEND digests "${digest}  ${file}\n")
endforeach()
string(SHA256 release "${digests}")
string(SUBSTRING ${release} 0 16 RELEASE_TAG)
set(CACHE_NAME "${CACHE_PREFIX}${VERSION} ${RELEASE_TAG}")

foreach(file index.html ${modules} manifest.webmanifest)
  with_tag(${file} ${RELEASE_TAG} text)
  file(WRITE ${PAGE}/${file} "${text}")
endforeach()

# What the worker keeps: the folder itself, as a visitor opens it, and the
# page and the files it links (opened as pages) under their plain names;
# every other file under the name the page asks for it by.
string(REGEX MATCHALL "<a href=\"[^\"]+\"" links "${page}")
list(TRANSFORM links REPLACE "^<a href=\"(.*)\"$" "\\1")
foreach(link IN LISTS links)
  if(NOT link IN_LIST files)
    message(FATAL_ERROR "index.html links ${link}, which is not in ${PAGE}")
  endif()
endforeach()
set(FILES "  './',")
foreach(file IN LISTS files)
  if(file STREQUAL "index.html" OR file IN_LIST links)
    string(APPEND FILES "\n  '${file}',")
  else()
    string(APPEND FILES "\n  '${file}?${RELEASE_TAG}',")
  endif()
endforeach()
configure_file(${SOURCE}/service_worker.js ${PAGE}/service_worker.js @ONLY)
