# What the page's files share, stated once for the web build (web.cmake) and
# its last step (assemble_page.cmake), which fill them in:
#   PAGE_COLOUR   the page's colour, behind the terminal: its style, the
#                 app's theme and background, the maskable icons' ground;
#   CACHE_PREFIX  how the names of the service worker's caches of a release
#                 begin, its version and a digest of its files following.
include_guard(GLOBAL)
set(PAGE_COLOUR "#1b1b1b")
set(CACHE_PREFIX "christmas_day ")
