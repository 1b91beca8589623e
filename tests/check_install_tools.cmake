cmake_minimum_required(VERSION 3.25)
# tests/install_tools.sh installs every package the build, the release and
# the tests look for: each one that configuring this tree asked about
# (cmake/tools.cmake remembers them) is in its `apt-get install` lines.
#   -DSCRIPT=<tests/install_tools.sh> -DNEEDED=<file: one package a line>
file(READ ${SCRIPT} script)
# The words of every apt-get install command, with its continued lines.
string(REGEX MATCHALL "apt-get install[^\n\\\\]*(\\\\\n[^\n\\\\]*)*" commands
  "${script}")
string(REGEX REPLACE "[ \t\n\\\\]+" ";" installed "${commands}")
file(STRINGS ${NEEDED} needed)
list(REMOVE_DUPLICATES needed)
set(missing "")
foreach(package IN LISTS needed)
  if(NOT package IN_LIST installed)
    list(APPEND missing ${package})
  endif()
endforeach()
if(missing)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "tests/install_tools.sh does not install: ${missing}")
endif()
list(LENGTH needed count)
message(STATUS "all ${count} packages the build and tests look for are installed by ${SCRIPT}")
