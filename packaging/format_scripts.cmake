# How a format made by a script (packaging/formats.json's script) is made:
# what its script is given, and the one place that runs it, for the release
# (packaging/release/dist.cmake, gather.cmake), the next release's
# repositories (packaging/release/next_repositories.cmake) and the tests
# alike. Included at configure time and by cmake -P scripts.
#
# A format's script is run as
#   cmake -DOUT=<its file, or the folder it makes> [-DVERSION=<version>]
#     [-DDOWNLOAD_URL=<where the release is published>]
#     [-DHOMEPAGE=<the project's site>]
#     [-DDESCRIPTION=<the project's description, in a line>]
#     [-DFILES=<the files it is made from: its FROM formats' files in the
#               release, in the order of FROM, then of the platforms>]
#     [-DKEEP=<folders of this format made before, whose packages it keeps>]
#     [-DOPENPGP_KEY=<the key that signs its indexes>]
#     -P <script>
# and makes OUT anew. Only the inputs it reads are given:
#   - FILES, for the release's own formats (made FROM others);
#   - KEEP, only for a CUMULATIVE format: the next release's folder is made
#     from the one published and the new release's own, so that earlier
#     versions stay in it; a package found in two of them with other bytes
#     stops it (a version is published once);
#   - OPENPGP_KEY, only for a format whose SIGN is index: its script signs
#     its indexes with that key (one that apt and dnf accept:
#     packaging/release/signing.cmake) and checks them. Without it the
#     script makes the folder unsigned, to be compared and never published.
# The script finds the source beside itself, and the published addresses of
# the files it names with christmas_day_format_url (formats.cmake).
#
# Included, this file gives christmas_day_format_command and
# christmas_day_make_format below; run, it makes one format, for a test or a
# maintainer at a shell:
#   cmake -DFORMAT=<format> -DOUT=<path> [-D<input>=<value>...]
#     -P packaging/format_scripts.cmake
# with the inputs christmas_day_format_command takes.
cmake_minimum_required(VERSION 3.25)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/formats.cmake)

# christmas_day_format_command(<out> <format> OUT <path> [VERSION <version>]
#   [DOWNLOAD_URL <address>] [HOMEPAGE <site>] [DESCRIPTION <line>]
#   [FILES <file>...]
#   [FROM_FOLDER <folder>] [KEEP <folder>...] [OPENPGP_KEY <fingerprint>])
# The command that makes a format, as a list. FROM_FOLDER: the folder that
# holds the release of VERSION, whose files of the FROM formats become FILES.
function(christmas_day_format_command out format)
  cmake_parse_arguments(S ""
    "OUT;VERSION;DOWNLOAD_URL;HOMEPAGE;DESCRIPTION;FROM_FOLDER;OPENPGP_KEY"
    "FILES;KEEP" ${ARGN})
  set(where "the format ${format}")
  if(NOT christmas_day_format_${format}_SCRIPT)
    message(FATAL_ERROR "${where} is made by no script")
  elseif(NOT S_OUT)
    message(FATAL_ERROR "${where}: OUT is where its script makes it")
  elseif(S_KEEP AND NOT christmas_day_format_${format}_CUMULATIVE)
    message(FATAL_ERROR "${where} is not CUMULATIVE: it keeps nothing")
  elseif(S_OPENPGP_KEY
      AND NOT christmas_day_format_${format}_SIGN STREQUAL "index")
    message(FATAL_ERROR "${where} signs no indexes")
  endif()
  if(DEFINED S_FROM_FOLDER)
    foreach(from IN LISTS christmas_day_format_${format}_FROM)
      christmas_day_release_names(names ${from} ${S_VERSION})
      list(TRANSFORM names PREPEND ${S_FROM_FOLDER}/)
      list(APPEND S_FILES ${names})
    endforeach()
  endif()
  set(command ${CMAKE_COMMAND} -DOUT=${S_OUT})
  foreach(input VERSION DOWNLOAD_URL HOMEPAGE DESCRIPTION OPENPGP_KEY FILES
      KEEP)
    if(NOT "${S_${input}}" STREQUAL "")
      list(JOIN S_${input} "\\;" value)
      list(APPEND command "-D${input}=${value}")
    endif()
  endforeach()
  list(APPEND command
    -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${christmas_day_format_${format}_SCRIPT})
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

# christmas_day_make_format(<format> <the arguments above>): makes it now,
# and says what its script said it made; its log, if it fails.
function(christmas_day_make_format format)
  christmas_day_format_command(command ${format} ${ARGN})
  execute_process(COMMAND ${command}
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${format} could not be made:\n${log}")
  endif()
  string(REGEX REPLACE "(^|\n)-- " "\\1" log "${log}")
  string(STRIP "${log}" log)
  message(STATUS "${log}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT FORMAT)
    message(FATAL_ERROR "format_scripts.cmake makes -DFORMAT=<format>")
  endif()
  set(inputs "")
  foreach(input OUT VERSION DOWNLOAD_URL HOMEPAGE DESCRIPTION FROM_FOLDER
      OPENPGP_KEY FILES KEEP)
    if(DEFINED ${input})
      list(APPEND inputs ${input} ${${input}})
    endif()
  endforeach()
  christmas_day_make_format(${FORMAT} ${inputs})
endif()
