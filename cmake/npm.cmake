# npm packages installed exactly as a lock file pins them, running none of
# their scripts: the page's terminal (packaging/web/), the page's test
# (tests/web/), the manifests' checks (tests/windows/manifests/) and the
# page's benchmark (bench/web.sh) all install theirs this way.
#
# Run, it installs them:
#   cmake -DFROM=<folder of package.json and package-lock.json> -DTO=<folder>
#     [-DFILES=<more files of FROM to copy beside them, comma-separated>]
#     -P cmake/npm.cmake
# Included, christmas_day_npm_ci(<target> FROM <folder> TO <folder>
# [FILES <file>...]) makes <target>, part of every build, install them in
# TO/node_modules, again whenever one of those files changes.
cmake_minimum_required(VERSION 3.25)
include_guard(GLOBAL)

function(christmas_day_npm_ci target)
  cmake_parse_arguments(N "" "FROM;TO" "FILES" ${ARGN})
  set(inputs package.json package-lock.json ${N_FILES})
  list(TRANSFORM inputs PREPEND ${N_FROM}/)
  list(JOIN N_FILES "," files)
  file(MAKE_DIRECTORY ${N_TO})
  add_custom_command(OUTPUT ${N_TO}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -DFROM=${N_FROM} -DTO=${N_TO} "-DFILES=${files}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Installing the npm packages of ${N_FROM}"
    VERBATIM)
  add_custom_target(${target} ALL
    DEPENDS ${N_TO}/node_modules/.package-lock.json)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  find_program(NPM npm)
  if(NOT NPM)
    message(FATAL_ERROR "needs npm (Node.js's, or apt-get install npm)")
  endif()
  string(REPLACE "," ";" files "${FILES}")
  foreach(file package.json package-lock.json ${files})
    file(COPY_FILE ${FROM}/${file} ${TO}/${file})
  endforeach()
  execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund
      --loglevel=error
    WORKING_DIRECTORY ${TO} COMMAND_ERROR_IS_FATAL ANY)
endif()
