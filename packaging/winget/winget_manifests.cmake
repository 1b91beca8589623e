cmake_minimum_required(VERSION 3.25)
# winget's manifests of the release: the four files of one version (version,
# installer, the default locale, English, and Italian), at the manifest
# version the community repository takes, in that repository's layout,
#   OUT/manifests/<letter>/<Publisher>/<Name>/<version>/<Id>.*.yaml
# ready to be proposed there (docs/releasing.md). The installer entry
# claims what the installer writes (packaging/names.cmake) and takes winget's
# usual switches for NSIS (/S, /D=<folder>); the zip entry names the program
# inside it and the command it answers to. Every value is quoted, so that
# no YAML reader takes a version or a hash for a number.
# A format's script (packaging/format_scripts.cmake says what it is given):
# FILES, the installer and the zip.
include(${CMAKE_CURRENT_LIST_DIR}/../names.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)

set(PUBLISHER_PART Giornodelnatale)
set(NAME_PART ChristmasDay)
set(IDENTIFIER ${PUBLISHER_PART}.${NAME_PART})
set(MANIFEST_VERSION 1.12.0)

list(LENGTH FILES count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "winget's manifests are made from the installer and "
    "the zip, not from: ${FILES}")
endif()
list(GET FILES 0 installer)
list(GET FILES 1 zip)
christmas_day_release_date(epoch RELEASE_DATE)
set(PUBLISHER "${christmas_day_vendor}")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../LICENSE COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(PRODUCT_CODE ${christmas_day_windows_key})
set(DISPLAY_NAME "${christmas_day_windows_entry}")

# Where the release's files are, and what they hold.
christmas_day_format_url(INSTALLER_URL windows-installer ${VERSION}
  ${DOWNLOAD_URL})
christmas_day_format_url(ZIP_URL windows-zip ${VERSION} ${DOWNLOAD_URL})
christmas_day_format_url(RELEASE_NOTES_URL release-notes ${VERSION}
  ${DOWNLOAD_URL})
christmas_day_format_url(LICENSE_URL licence ${VERSION} ${DOWNLOAD_URL})
foreach(file installer zip)
  string(TOUPPER ${file} FILE)
  file(SHA256 ${${file}} sum)
  string(TOUPPER ${sum} ${FILE}_SHA256)
endforeach()
# The program in the zip, as Windows writes a path.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip}
  OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "[^\n]*/bin/${christmas_day_platform_windows_PROGRAM}"
  PROGRAM_IN_ZIP "${members}")
if(NOT PROGRAM_IN_ZIP)
  message(FATAL_ERROR "no bin/${christmas_day_platform_windows_PROGRAM} in ${zip}")
endif()
string(REPLACE "/" "\\" PROGRAM_IN_ZIP "${PROGRAM_IN_ZIP}")

# In single quotes, where nothing is special but a single quote.
foreach(value VERSION HOMEPAGE DESCRIPTION PUBLISHER COPYRIGHT DISPLAY_NAME
    INSTALLER_URL ZIP_URL LICENSE_URL RELEASE_NOTES_URL PROGRAM_IN_ZIP)
  if("${${value}}" MATCHES "'")
    message(FATAL_ERROR "winget's manifests cannot quote ${value}: ${${value}}")
  endif()
endforeach()

string(SUBSTRING ${PUBLISHER_PART} 0 1 letter)
string(TOLOWER ${letter} letter)
set(folder ${OUT}/manifests/${letter}/${PUBLISHER_PART}/${NAME_PART}/${VERSION})
file(REMOVE_RECURSE ${OUT})
foreach(manifest version installer locale.en-US locale.it-IT)
  set(name ${IDENTIFIER}.${manifest}.yaml)
  if(manifest STREQUAL "version")
    set(name ${IDENTIFIER}.yaml)
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${manifest}.yaml.in ${folder}/${name}
    @ONLY)
endforeach()
message(STATUS "${folder}: ${IDENTIFIER} ${VERSION}")
