# What the page's files share, stated once for the web build (web.cmake), its
# last step (assemble_page.cmake) and the web zip's check, which read the
# page's files from page.json; and what the build and the last step fill
# in:
#   PAGE_COLOUR   the page's colour, behind the terminal: its style, the
#                 app's theme and background, the maskable icons' ground;
#   CACHE_PREFIX  how the names of the service worker's caches of a release
#                 begin, its version and a digest of its files following.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/json.cmake)
set(PAGE_COLOUR "#1b1b1b")
set(CACHE_PREFIX "christmas_day ")

# The page's files, as page.json declares them: <out>, the names in the
# lists <what> (modules, libraries, files) of it, in its order.
function(christmas_day_page_read out what)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.json manifest)
  set(names "")
  foreach(list IN ITEMS ${what})
    christmas_day_json_indices(indices "${manifest}" ${list})
    foreach(at IN LISTS indices)
      string(JSON name GET "${manifest}" ${list} ${at} file)
      list(APPEND names ${name})
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
function(christmas_day_page_modules out)
  christmas_day_page_read(names modules)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
function(christmas_day_page_files out)
  christmas_day_page_read(names "modules;libraries;files")
  set(${out} ${names} PARENT_SCOPE)
endfunction()
