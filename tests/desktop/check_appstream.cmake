cmake_minimum_required(VERSION 3.25)
# AppStream's checker, at its strictest, on the metadata software centres
# read: it must pass, with no remark but those listed here with their reason.
#   -DAPPSTREAMCLI=<appstreamcli> -DMETAINFO=<the .metainfo.xml>
execute_process(
  COMMAND ${APPSTREAMCLI} validate --no-net --pedantic --no-color ${METAINFO}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" remarks "${out}${err}")
# The id is the homepage's domain reversed, and .example is no top-level
# domain that AppStream knows.
list(FILTER remarks EXCLUDE REGEX "^\n?I: [^:]+:[0-9]+: cid-maybe-not-rdns ")
if(NOT rc EQUAL 0 OR remarks)
  message(FATAL_ERROR "appstreamcli on ${METAINFO} (status ${rc}):\n${out}${err}")
endif()
message(STATUS "appstreamcli: ${METAINFO} is valid\n${out}")
