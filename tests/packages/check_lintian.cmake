cmake_minimum_required(VERSION 3.25)
# Debian's own checker on the .deb made by the package test, every tag
# shown (information, pedantic and experimental ones too): not one message
# about the package at all but those the package overrides, each with its
# reason (packaging/debian/lintian-overrides), and an override no longer
# needed is itself a message.
#   -DLINTIAN=<lintian> -DPACKAGE=<.deb>
set(deb ${PACKAGE})
if(NOT EXISTS ${deb})
  message(FATAL_ERROR "no ${deb}: the package test makes it")
endif()
execute_process(COMMAND ${LINTIAN} --info --display-info --display-experimental
    --pedantic --fail-on error,warning,info,pedantic,experimental ${deb}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Lintian also remarks on being run as root, which says nothing of the package.
string(REPLACE "running with root privileges is not recommended!\n" "" err
  "${err}")
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "lintian on ${deb} (status ${rc}):\n${out}${err}")
endif()
message(STATUS "lintian: ${deb} is clean")
