cmake_minimum_required(VERSION 3.25)
# Scoop's manifest of the release, OUT/christmas_day.json: the Windows zip,
# unpacked as Scoop unpacks it, its program on the PATH as christmas_day (a
# console program: no Start-menu shortcut, as Scoop does for those). It is
# published at <address>/scoop/christmas_day.json, in place of the last
# release's: `scoop install <that address>` installs it, and `scoop update`
# reads it again from there. For a bucket that copies it, checkver finds the
# latest version in the same file, and autoupdate makes the next version's
# from the release's address, with the hash read from its SHA256SUMS.
# A format's script (packaging/format_scripts.cmake says what it is given):
# FILES, the zip.
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)

list(LENGTH FILES count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Scoop's manifest is made from the zip, not from: ${FILES}")
endif()
set(zip ${FILES})
christmas_day_format_url(ZIP_URL windows-zip ${VERSION} ${DOWNLOAD_URL})
file(SHA256 ${zip} ZIP_SHA256)

# What Scoop unpacks the zip into, and the program there, as Windows writes
# a path.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip}
  OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
set(program ${christmas_day_platform_windows_PROGRAM})
if(NOT members MATCHES "(^|\n)([^/\n]+)/bin/${program}(\n|$)")
  message(FATAL_ERROR "no <folder>/bin/${program} in ${zip}")
endif()
set(EXTRACT_DIR ${CMAKE_MATCH_2})
set(BIN "bin\\\\${program}")

# The next version's, at the same addresses with Scoop's $version.
string(REPLACE ${VERSION} "\$version" AUTOUPDATE_EXTRACT_DIR ${EXTRACT_DIR})
christmas_day_format_url(AUTOUPDATE_URL windows-zip "\$version"
  ${DOWNLOAD_URL})
christmas_day_format_url(AUTOUPDATE_LICENSE_URL licence "\$version"
  ${DOWNLOAD_URL})
christmas_day_format_url(LICENSE_URL licence ${VERSION} ${DOWNLOAD_URL})
christmas_day_format_url(manifest_folder scoop-manifest ${VERSION}
  ${DOWNLOAD_URL})
set(CHECKVER_URL "${manifest_folder}/christmas_day.json")

foreach(value VERSION HOMEPAGE DESCRIPTION ZIP_URL EXTRACT_DIR LICENSE_URL
    AUTOUPDATE_URL CHECKVER_URL)
  if("${${value}}" MATCHES "[\"\\\\]")
    message(FATAL_ERROR "Scoop's manifest cannot hold ${value}: ${${value}}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
configure_file(${CMAKE_CURRENT_LIST_DIR}/christmas_day.json.in
  ${OUT}/christmas_day.json @ONLY)
message(STATUS "${OUT}/christmas_day.json: ${VERSION}")
