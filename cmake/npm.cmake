# The project's npm packages: one workspace (package.json at the top of the
# source tree) pinned by one package-lock.json, installed exactly as it pins
# them, running none of their scripts. A workspace's dependencies build the
# release (packaging/web/: the page's terminal; packaging/release/bill/: the
# bill's writer); its devDependencies test and measure it (tests/web/,
# tests/windows/manifests/, bench/), and are installed only where tests are
# built.
#
# Run, it installs them in <folder>/node_modules:
#   cmake -DTO=<folder> [-DDEV=ON] -P cmake/npm.cmake
# Included, christmas_day_npm_packages(<out>) sets <out> to the build tree's
# install, <build>/npm, and makes the target npm_packages, part of every
# build, which installs there (with the devDependencies when BUILD_TESTING),
# again whenever a package.json or the lock file changes. A script that
# imports the packages is copied below that folder, where Node.js finds
# them: christmas_day_npm_script(<out> <file>) copies <file>, a file of the
# source tree, to its own path there, so that the copies import each other as
# the sources do, and sets <out> to the copy.
cmake_minimum_required(VERSION 3.25)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)

# <root>: the top of the source tree, which holds the workspace.
function(christmas_day_npm_root out)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# <out>: the workspace's own files, relative to the source tree: the lock
# file and each package.json.
function(christmas_day_npm_manifests out)
  christmas_day_npm_root(top)
  file(READ ${top}/package.json root)
  christmas_day_json_list(workspaces "${root}" workspaces)
  set(files package.json package-lock.json)
  foreach(workspace IN LISTS workspaces)
    list(APPEND files ${workspace}/package.json)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(christmas_day_npm_packages out)
  set(folder ${CMAKE_BINARY_DIR}/npm)
  set(${out} ${folder} PARENT_SCOPE)
  if(TARGET npm_packages)
    return()
  endif()
  christmas_day_npm_manifests(inputs)
  christmas_day_npm_root(top)
  list(TRANSFORM inputs PREPEND ${top}/)
  if(BUILD_TESTING)
    set(dev ON)
  else()
    set(dev OFF)
  endif()
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${folder}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -DTO=${folder} -DDEV=${dev}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Installing the npm packages"
    VERBATIM)
  add_custom_target(npm_packages ALL
    DEPENDS ${folder}/node_modules/.package-lock.json)
endfunction()

function(christmas_day_npm_script out file)
  christmas_day_npm_packages(folder)
  christmas_day_npm_root(top)
  file(RELATIVE_PATH path ${top} ${file})
  configure_file(${file} ${folder}/${path} COPYONLY)
  set(${out} ${folder}/${path} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  find_program(NPM npm)
  if(NOT NPM)
    message(FATAL_ERROR "needs npm 10 or later (Node.js's)")
  endif()
  # npm 9, Debian's own (12 and 13), cannot read the lock file: its check of
  # the top package.json's overrides fails on the packages that Lighthouse's
  # trace engine asks for at their `latest`, and it says only that there is
  # no lock file.
  execute_process(COMMAND ${NPM} --version OUTPUT_VARIABLE npm_version
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(npm_version VERSION_LESS 10)
    message(FATAL_ERROR "needs npm 10 or later, which reads the lock file's "
      "overrides; ${NPM} is npm ${npm_version}: install a newer one beside "
      "it (npm install -g npm@10) or Node.js 20 with its own")
  endif()
  christmas_day_npm_manifests(files)
  christmas_day_npm_root(top)
  foreach(file IN LISTS files)
    get_filename_component(folder ${TO}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${top}/${file} ${TO}/${file})
  endforeach()
  set(omit --omit=dev)
  if(DEV)
    set(omit "")
  endif()
  execute_process(COMMAND ${NPM} ci ${omit} --ignore-scripts --no-audit
      --no-fund --loglevel=error
    WORKING_DIRECTORY ${TO} COMMAND_ERROR_IS_FATAL ANY)
endif()
