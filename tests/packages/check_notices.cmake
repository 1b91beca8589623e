cmake_minimum_required(VERSION 3.25)
# A file of the release as a distributor's review reads it: its
# THIRD_PARTY_NOTICES.txt gives every component packaging/components.json
# says the format carries, with the version the build machine has (its
# package database, the page's lock file), the texts of its licences that
# Debian keeps apart, and, for an npm package, whether the page ships it
# modified (its file's bytes against the package's); and what can be seen
# built into its files (a runtime's own messages) is a component the
# notices give.
#   cmake -DPACKAGE=<file> -DFORMAT=<format> -DOUT=<scratch folder>
#     -DFACTS=<the tree's third_party_components.json>
#     [-DLOCK=<the top package-lock.json>
#      -DNODE_MODULES=<where npm installed it>] -P check_notices.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/formats.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/components.cmake)

# What shows a component is built in: a file of the package (below its one
# folder) and a text found in its bytes (tests/built_in.json).
file(READ ${CMAKE_CURRENT_LIST_DIR}/../built_in.json built_in)

set(unpacked ${OUT}/notices-${FORMAT})
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE}
  WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE found RELATIVE ${unpacked} ${unpacked}/*)
# The path of the package's file <name>, in whichever folder it is.
function(packaged_file out name)
  foreach(file IN LISTS found)
    if(file STREQUAL name OR file MATCHES "/${name}$")
      set(${out} ${unpacked}/${file} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${PACKAGE} has no ${name}")
endfunction()
packaged_file(notices_file THIRD_PARTY_NOTICES.txt)
file(READ ${notices_file} notices)

# The components the table gives the format, and the facts the tree
# recorded of each.
christmas_day_format_components(declared ${FORMAT})
file(READ ${FACTS} facts)
if(LOCK)
  file(READ ${LOCK} lock)
endif()
string(JSON count LENGTH "${facts}")
math(EXPR last "${count} - 1")
foreach(at RANGE ${last})
  string(JSON recorded GET "${facts}" ${at})
  string(JSON id GET "${recorded}" id)
  set(facts_${id} "${recorded}")
endforeach()

foreach(id IN LISTS declared)
  if(NOT DEFINED facts_${id})
    message(FATAL_ERROR "the build recorded nothing of ${id}")
  endif()
  string(JSON version GET "${facts_${id}}" version)
  string(JSON debian ERROR_VARIABLE not_debian GET "${facts_${id}}" origin
    debian)
  string(JSON npm ERROR_VARIABLE not_npm GET "${facts_${id}}" origin npm)
  # The version is the build machine's.
  if(NOT not_debian)
    execute_process(COMMAND dpkg-query --show --showformat=\${Version}
        ${debian}
      OUTPUT_VARIABLE installed COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT not_npm)
    string(JSON installed GET "${lock}" packages node_modules/${npm} version)
  endif()
  if(NOT installed STREQUAL version)
    message(FATAL_ERROR "${id}: the notices say ${version}, the build "
      "machine has ${installed}")
  endif()
  # Its section: name, version and licence, then its licence texts.
  set(section "\n${christmas_day_component_${id}_NAME}\n  version:  ${version}
  licence:  ${christmas_day_component_${id}_LICENCE}\n")
  string(FIND "${notices}" "${section}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the notices have no section:${section}")
  endif()
  # Modified or not, as the shipped bytes are against the package's.
  if(NOT not_npm)
    christmas_day_component_json(declaration ${id})
    string(JSON shipped GET "${declaration}" ships page_file)
    string(JSON original GET "${declaration}" ships package_file)
    packaged_file(shipped_path ${shipped})
    file(SHA256 ${shipped_path} shipped_sum)
    file(SHA256 ${NODE_MODULES}/${npm}/${original} original_sum)
    string(SUBSTRING "${notices}" ${at} -1 header)
    string(FIND "${header}" "\n\n" end)
    string(SUBSTRING "${header}" 0 ${end} header)
    string(FIND "${header}" "\n  modified: " said)
    if(NOT shipped_sum STREQUAL original_sum AND said EQUAL -1)
      message(FATAL_ERROR "${shipped} is not ${npm}'s ${original} as its "
        "package has it, and the notices do not say ${id} is modified")
    elseif(shipped_sum STREQUAL original_sum AND NOT said EQUAL -1)
      message(FATAL_ERROR "the notices say ${id} is modified, but ${shipped} "
        "is ${npm}'s ${original} as its package has it")
    endif()
  endif()
  # Each licence of its expression whose text Debian keeps in
  # /usr/share/common-licenses, where a Debian copyright file refers to it
  # rather than quoting it, is there whole: a path on the build machine is
  # nowhere in the download.
  string(REGEX MATCHALL "[A-Za-z0-9.+-]+" terms
    "${christmas_day_component_${id}_LICENCE}")
  list(REMOVE_ITEM terms AND OR WITH)
  foreach(term IN LISTS terms)
    string(REGEX REPLACE "-(only|or-later)$" "" text "${term}")
    if(NOT EXISTS /usr/share/common-licenses/${text})
      string(REGEX REPLACE "\\.0$" "" text "${text}")
    endif()
    set(text /usr/share/common-licenses/${text})
    if(EXISTS ${text})
      file(READ ${text} content)
      string(FIND "${notices}" "${content}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the notices lack ${text}, the text of ${term}, "
          "for ${id}")
      endif()
    endif()
  endforeach()
endforeach()

# A file whose header gives its licence by a file that ships nowhere
# ("Licensed under the MIT License. See License.txt in the project root")
# has that licence's terms, after its holder's copyright, in the notices.
set(holders "")
foreach(file IN LISTS found)
  if(NOT IS_DIRECTORY ${unpacked}/${file})
    file(READ ${unpacked}/${file} code)
    string(REGEX MATCHALL "Copyright \\(c\\) [^\n]*\\. All rights reserved\\.\n\
[ *]*Licensed under the MIT License\\. See License\\.txt" headers "${code}")
    # A source map a script names ships beside it, or a browser's developer
    # tools report it missing.
    string(REGEX MATCHALL "\n//# sourceMappingURL=[^\n]*" maps "${code}")
    foreach(map IN LISTS maps)
      string(REGEX REPLACE ".*=" "" map "${map}")
      get_filename_component(folder ${unpacked}/${file} DIRECTORY)
      if(NOT EXISTS ${folder}/${map})
        message(FATAL_ERROR "${file} names a source map, ${map}, that does "
          "not ship beside it")
      endif()
    endforeach()
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "^Copyright \\(c\\) ([^\n]*)\\. All rights.*" "\\1"
        holder "${header}")
      list(APPEND holders "${holder}")
      string(FIND "${notices}" "Copyright (c) ${holder}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${file} is ${holder}'s under the MIT License, "
          "which its header refers to a License.txt for; the notices give no "
          "copyright of ${holder}")
      endif()
      string(SUBSTRING "${notices}" ${at} -1 after)
      string(FIND "${after}" "Permission is hereby granted, free of charge" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the notices give ${holder}'s copyright, but not "
          "the MIT License's terms after it")
      endif()
    endforeach()
  endif()
endforeach()

# What is seen built in is given.
set(seen_count 0)
foreach(id IN LISTS christmas_day_components)
  christmas_day_json_find(seen "${built_in}" seen component ${id}
    REQUIRED tests/built_in.json)
  string(JSON pattern GET "${seen}" file)
  string(JSON text GET "${seen}" text)
  # (An empty pattern: the package itself.)
  set(candidates ${PACKAGE})
  if(NOT pattern STREQUAL "")
    set(candidates ${found})
    list(FILTER candidates INCLUDE REGEX "^[^/]+/${pattern}$")
    list(TRANSFORM candidates PREPEND ${unpacked}/)
  endif()
  foreach(file IN LISTS candidates)
    if(NOT IS_DIRECTORY ${file})
      file(STRINGS ${file} hits REGEX "${text}" LIMIT_COUNT 1)
      if(hits)
        math(EXPR seen_count "${seen_count} + 1")
        if(NOT id IN_LIST declared)
          message(FATAL_ERROR "${file} has ${id} built in (${text}), which "
            "packaging/components.json does not give ${FORMAT}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH declared count)
list(REMOVE_DUPLICATES holders)
if(NOT holders)
  set(holders none)
endif()
message(STATUS "${PACKAGE}: the notices give all ${count} components, at the "
  "build machine's versions; ${seen_count} seen built in; the MIT terms of "
  "the holders that scripts' headers name apart: ${holders}")
