cmake_minimum_required(VERSION 3.25)
# docs/building.md's table of what each build needs, against the
# declarations: each released platform's preset has a row, and its packages
# are exactly what packaging/platforms.json declares for the platform (its
# tools and needed files) and packaging/formats.json for its formats (their
# tools), less what every Debian has (its essential packages), with CMake,
# make and g++ beside them.
#   cmake -DDOCS=<docs/building.md> -P check_documented_packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/formats.cmake)

# The package of a declared program (<program>=<package>) or of a needed file
# (<file>=<how to get it>, ending with apt-get install <package>).
function(declared_package out declaration)
  if(declaration MATCHES "apt-get install ([^ ]+)$")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(declaration MATCHES "^[^=]+=([^ ]+)$")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "no package in '${declaration}'")
  endif()
endfunction()

file(STRINGS ${DOCS} rows REGEX "^\\| `[a-z0-9]+` \\|.*\\| `sudo apt-get install ")
set(failures "")
foreach(platform IN LISTS christmas_day_platforms)
  # The native platform is what the release preset builds; the others' presets
  # have their names.
  set(preset ${platform})
  if(platform STREQUAL "native")
    set(preset release)
  endif()
  set(declared "")
  christmas_day_select(formats format SYSTEM
    ${christmas_day_platform_${platform}_SYSTEM})
  set(declarations ${christmas_day_platform_${platform}_TOOLS}
    ${christmas_day_platform_${platform}_NEEDS})
  foreach(format IN LISTS formats)
    list(APPEND declarations ${christmas_day_format_${format}_TOOLS})
  endforeach()
  foreach(declaration IN LISTS declarations)
    declared_package(package "${declaration}")
    string(REGEX REPLACE ":.*" "" name "${package}")
    execute_process(COMMAND dpkg-query --show --showformat=\${Essential} ${name}
      OUTPUT_VARIABLE essential ERROR_QUIET)
    if(NOT essential STREQUAL "yes")
      list(APPEND declared ${package})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES declared)

  set(row "")
  foreach(candidate IN LISTS rows)
    if(candidate MATCHES "^\\| `${preset}` \\|")
      set(row "${candidate}")
    endif()
  endforeach()
  if(row STREQUAL "")
    list(APPEND failures "no row for the preset ${preset}")
    continue()
  endif()
  string(REGEX REPLACE ".*`sudo apt-get install ([^`]*)`.*" "\\1" documented
    "${row}")
  separate_arguments(documented UNIX_COMMAND "${documented}")
  foreach(package IN LISTS declared)
    if(NOT package IN_LIST documented)
      list(APPEND failures "${preset} lacks ${package}")
    endif()
  endforeach()
  foreach(package IN LISTS documented)
    if(NOT package IN_LIST declared AND NOT package MATCHES "^(cmake|make|g\\+\\+)$")
      list(APPEND failures "${preset} names ${package}, which nothing declares")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "${DOCS}, What each build needs:\n  ${failures}")
endif()
message(STATUS "${DOCS} names what each preset needs, as declared")
