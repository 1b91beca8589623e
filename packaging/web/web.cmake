# The program in a web page, for anyone with a browser: the same source as
# WebAssembly, in a terminal (xterm.js) behind a pseudo-terminal (xterm-pty)
# that gives it the console it expects. The page is a folder of static files,
# `page/` in the build tree, that any web server serves as it is, with no
# special headers, and that asks for nothing outside itself; the web zip
# holds it. The terminal's npm packages are pinned in package-lock.json.

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_source ${CMAKE_CURRENT_LIST_DIR})

# The terminal's packages, installed as the lock file says, in the build tree.
find_program(NPM npm REQUIRED)
set(npm_dir ${CMAKE_BINARY_DIR}/npm)
set(christmas_day_node_modules ${npm_dir}/node_modules)
file(MAKE_DIRECTORY ${npm_dir})
add_custom_command(OUTPUT ${christmas_day_node_modules}/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/package.json
    ${web_source}/package-lock.json ${npm_dir}
  COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${npm_dir}
  DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
  COMMENT "Installing the page's npm packages"
  VERBATIM)

# The program for the page: standard input read without blocking the page
# (Asyncify), and its terminal's requests answered by the pseudo-terminal
# (pty_glue.js); a module the page loads once per run. Its memory grows as
# the Node.js build's does. Both link the one compiled program: what differs
# is all in the linking.
add_executable(christmas_day_page $<TARGET_OBJECTS:christmas_day>)
target_link_options(christmas_day_page PRIVATE -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['wasi_snapshot_preview1.fd_read']"
  -sMODULARIZE -sEXPORT_ES6 -sENVIRONMENT=web -sEXIT_RUNTIME
  -sALLOW_MEMORY_GROWTH "--js-library=${web_source}/pty_glue.js")
set_target_properties(christmas_day_page PROPERTIES
  OUTPUT_NAME christmas_day
  RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS ${web_source}/pty_glue.js)

# The rest of the page: ours, the terminal's, the icon, and the licences of
# all three.
configure_file(${web_source}/index.html ${page_dir}/index.html @ONLY)
set(page_files ${page_dir}/terminal.js ${page_dir}/style.css
  ${page_dir}/christmas_day.svg ${page_dir}/xterm.mjs ${page_dir}/xterm.css
  ${page_dir}/xterm-pty.mjs ${page_dir}/LICENSE.txt
  ${page_dir}/LICENSE-xterm.txt ${page_dir}/LICENSE-xterm-pty.txt)
set(xterm ${christmas_day_node_modules}/@xterm/xterm)
set(xterm_pty ${christmas_day_node_modules}/xterm-pty)
add_custom_command(OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/terminal.js
    ${web_source}/style.css ${christmas_day_icon_svg} ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/lib/xterm.mjs ${xterm}/css/xterm.css
    ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_pty}/index.mjs
    ${page_dir}/xterm-pty.mjs
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE
    ${page_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/LICENSE ${page_dir}/LICENSE-xterm.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_pty}/LICENSE.txt
    ${page_dir}/LICENSE-xterm-pty.txt
  DEPENDS ${web_source}/terminal.js ${web_source}/style.css
    ${christmas_day_icon_svg} ${christmas_day_node_modules}/.package-lock.json
    ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(christmas_day_page_files ALL DEPENDS ${page_files})

# The web zip: the page's folder.
install(DIRECTORY ${page_dir}/ DESTINATION . COMPONENT standalone)
