cmake_minimum_required(VERSION 3.25)
# Fedora's checker on the .rpm made by the package test, configured as Fedora
# configures it: not one error or warning but that the package is unsigned
# (distributions sign what they publish).
#   -DRPMLINT=<rpmlint> -DCONFIG=<rpmlint.toml> -DPACKAGE=<.rpm>
set(package ${PACKAGE})
if(NOT EXISTS ${package})
  message(FATAL_ERROR "no ${package}: the package test makes it")
endif()
execute_process(COMMAND ${RPMLINT} --config ${CONFIG} ${package}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]*: [EWI]: [^\n]*" reports "${out}${err}")
list(FILTER reports EXCLUDE REGEX ": E: no-signature$")
if(reports)
  string(JOIN "\n" reports ${reports})
  message(FATAL_ERROR "rpmlint on ${package}:\n${reports}\n\n${out}${err}")
endif()
message(STATUS "rpmlint: ${package} is clean but for its signature")
