# The program in a web page, for anyone with a browser: the same source as
# WebAssembly, in a terminal (xterm.js) behind a pseudo-terminal (xterm-pty)
# that gives it the console it expects. The page is a folder of static files,
# `page/` in the build tree, that any web server serves as it is, with no
# special headers, and that asks for nothing outside itself; the web zip
# holds it. The terminal's npm packages are pinned in the top package-lock.json.

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_source ${CMAKE_CURRENT_LIST_DIR})
include(${web_source}/page.cmake)

# The terminal's packages, installed as the lock file says, in the build tree.
include(${PROJECT_SOURCE_DIR}/cmake/npm.cmake)
christmas_day_npm_packages(npm_dir)
set(christmas_day_node_modules ${npm_dir}/node_modules)

# The program for the page: standard input read without blocking the page
# (Asyncify), and its terminal's requests answered by the pseudo-terminal
# (pty_glue.js); a module the page loads once per run. Its memory grows as
# the Node.js build's does. Both link the one compiled program: what differs
# is all in the linking. What a visitor's browser downloads and compiles is
# kept small:
#   - Asyncify instruments only the functions that can be on the stack when
#     the program waits for a key (fd_read), as the linked program has them
#     (link-time optimisation inlines leggi, the pause and the extraction of
#     an int into main and estrai): main, estrai, the sentry that skips
#     blanks, the stream buffer of stdin and its iterators, num_get, and
#     libc's getc down to __stdio_read. A function on that stack left out
#     of the list is not resumed where it waited but run again from its
#     start (main would write the introduction again, and the page's test
#     fails), so the page's test types, pastes and interrupts through every
#     such path; a pattern that matches nothing is a warning of the link. (A pattern's <> must
#     balance: Binaryen splits the list at commas outside them.)
#   - no file system (the glue gives the program its terminal), the smaller
#     malloc, and the glue reads only the settings terminale.js gives it.
set(asyncify_only main *estrai* getc __uflow __stdio_read
  std::__2::__stdinbuf<char>::*
  std::__2::basic_streambuf<char*>::sgetc*
  std::__2::basic_streambuf<char*>::sbumpc*
  std::__2::basic_streambuf<char*>::uflow*
  std::__2::istreambuf_iterator<char*>::*
  *operator!=<char*>*
  std::__2::basic_istream<char*>::sentry*
  std::__2::num_get<char*>::do_get*
  *__num_get*<char>*)
list(JOIN asyncify_only "','" asyncify_only)
add_executable(christmas_day_page $<TARGET_OBJECTS:${christmas_day_compiled}>)
target_link_options(christmas_day_page PRIVATE ${christmas_day_web_optimisation}
  -sASYNCIFY "-sASYNCIFY_IMPORTS=['wasi_snapshot_preview1.fd_read']"
  "-sASYNCIFY_ONLY=['${asyncify_only}']"
  -sFILESYSTEM=0 -sMALLOC=emmalloc -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['pty','instantiateWasm','onExit','onInterrupt','onAbort','onOutput']"
  -sMODULARIZE -sEXPORT_ES6 -sENVIRONMENT=web -sEXIT_RUNTIME
  -sALLOW_MEMORY_GROWTH "--js-library=${web_source}/pty_glue.js")
set_target_properties(christmas_day_page PROPERTIES
  OUTPUT_NAME christmas_day
  RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS ${web_source}/pty_glue.js)

# The rest of the page (page.json): our modules, as they are; the style and
# the app's manifest with the page's colour; the terminal's (xterm-pty with
# our fixes, patch_xterm_pty.cmake; xterm.js without its source map's
# comment, strip_source_map.cmake), the icon, and the licences of all three.
configure_file(${web_source}/style.css ${page_dir}/style.css @ONLY)
configure_file(${web_source}/manifest.webmanifest
  ${page_dir}/manifest.webmanifest @ONLY)
christmas_day_page_modules(modules)
set(module_sources ${modules})
list(TRANSFORM module_sources PREPEND ${web_source}/)
set(copied_files ${modules} christmas_day.svg xterm.css LICENSE.txt
  LICENSE-xterm.txt LICENSE-xterm-pty.txt)
list(TRANSFORM copied_files PREPEND ${page_dir}/)
set(page_files ${page_dir}/style.css ${page_dir}/manifest.webmanifest
  ${copied_files})
set(xterm ${christmas_day_node_modules}/@xterm/xterm)
set(xterm_pty ${christmas_day_node_modules}/xterm-pty)
add_custom_command(OUTPUT ${copied_files}
  COMMAND ${CMAKE_COMMAND} -E copy ${module_sources}
    ${christmas_day_icon_svg} ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/css/xterm.css ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE
    ${page_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/LICENSE ${page_dir}/LICENSE-xterm.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_pty}/LICENSE.txt
    ${page_dir}/LICENSE-xterm-pty.txt
  DEPENDS ${module_sources} ${christmas_day_icon_svg}
    ${christmas_day_node_modules}/.package-lock.json
    ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_command(OUTPUT ${page_dir}/xterm-pty.mjs
  COMMAND ${CMAKE_COMMAND} -DIN=${xterm_pty}/index.mjs
    -DOUT=${page_dir}/xterm-pty.mjs
    -P ${web_source}/patch_xterm_pty.cmake
  DEPENDS ${web_source}/patch_xterm_pty.cmake
    ${christmas_day_node_modules}/.package-lock.json
  VERBATIM)
# xterm.js's module, without the comment that names its source map, which
# the page does not ship.
add_custom_command(OUTPUT ${page_dir}/xterm.mjs
  COMMAND ${CMAKE_COMMAND} -DIN=${xterm}/lib/xterm.mjs -DOUT=${page_dir}/xterm.mjs
    -P ${web_source}/strip_source_map.cmake
  DEPENDS ${web_source}/strip_source_map.cmake
    ${christmas_day_node_modules}/.package-lock.json
  VERBATIM)
list(APPEND page_files ${page_dir}/xterm-pty.mjs ${page_dir}/xterm.mjs)

# The app's icons, drawn from the program's icon as the desktop's are: for
# the home screen and the launcher (192 and 512 pixels, and one for masks
# that crop it to a circle or a rounded square, the icon inside the middle
# 55% on the page's colour, so that no mask cuts it), and Safari's "Add to
# Home Screen" (180, opaque).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_commands "")
foreach(size 192 512)
  list(APPEND icon_commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
    -o ${page_dir}/icon-${size}.png ${christmas_day_icon_svg})
endforeach()
add_custom_command(OUTPUT ${page_dir}/icon-192.png ${page_dir}/icon-512.png
    ${page_dir}/icon-maskable-512.png ${page_dir}/apple-touch-icon.png
  ${icon_commands}
  COMMAND ${RSVG_CONVERT} -w 282 -h 282 --page-width 512 --page-height 512
    --left 115 --top 115 -b ${PAGE_COLOUR}
    -o ${page_dir}/icon-maskable-512.png ${christmas_day_icon_svg}
  COMMAND ${RSVG_CONVERT} -w 160 -h 160 --page-width 180 --page-height 180
    --left 10 --top 10 -b ${PAGE_COLOUR}
    -o ${page_dir}/apple-touch-icon.png ${christmas_day_icon_svg}
  DEPENDS ${christmas_day_icon_svg}
  VERBATIM)
list(APPEND page_files ${page_dir}/icon-192.png ${page_dir}/icon-512.png
  ${page_dir}/icon-maskable-512.png ${page_dir}/apple-touch-icon.png)

# The notices of what the page has built in (packaging/components.cmake),
# which its footer links, read once the terminal's packages are installed.
if(christmas_day_notices)
  set(christmas_day_notices ${page_dir}/THIRD_PARTY_NOTICES.txt)
  christmas_day_notices_file(${christmas_day_notices})
  add_dependencies(christmas_day_notices npm_packages)
  list(APPEND page_files ${christmas_day_notices})
endif()

# Last, once every other file is there: the page with the version, and the
# service worker that keeps the whole folder as one release
# (assemble_page.cmake).
add_custom_command(OUTPUT ${page_dir}/index.html ${page_dir}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -DSOURCE=${web_source}
    -DVERSION=${PROJECT_VERSION} -P ${web_source}/assemble_page.cmake
  DEPENDS ${page_files} christmas_day_page ${web_source}/index.html
    ${web_source}/service_worker.js ${web_source}/assemble_page.cmake
    ${web_source}/page.cmake ${web_source}/page.json
  VERBATIM)
add_custom_target(christmas_day_page_files ALL
  DEPENDS ${page_dir}/index.html ${page_dir}/service_worker.js)
# Its files are copied from the npm packages once they are installed.
add_dependencies(christmas_day_page_files npm_packages)
if(christmas_day_notices)
  add_dependencies(christmas_day_page_files christmas_day_notices)
endif()

# The web zip: the page's folder.
install(DIRECTORY ${page_dir}/ DESTINATION . COMPONENT standalone)
