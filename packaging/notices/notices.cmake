cmake_minimum_required(VERSION 3.25)
# Writes a tree's THIRD_PARTY_NOTICES.txt: for each component of
# packaging/components.json that the tree's files carry, what it is, its
# version and licence, who supplies it and where its source is, what it
# holds that has a version of its own, then its licence texts as the build
# machine has them; and, for the release's bill of materials, the same facts
# as JSON (an array, a component each: id, name, version, licence,
# supplier, source, formats, purl, origin (the Debian package installed, the
# package the release fetched, or the npm package and its integrity),
# parts, modified, and the hashes of the library linked or of the npm
# package's file the page's is made from).
# Read off what the build used: the Debian package that holds the library
# the compiler links with (or the program that builds it in, or the package
# the release fetched the C library from), and the page's npm packages as
# npm installed them from their lock file.
#   cmake -DSYSTEM=<linux|windows|web> -DCOMPILER=<the tree's C++ compiler>
#     [-DLINK_OPTIONS=<what the toolchain adds to a static link, spaced>]
#     [-DC_LIBRARY=<the folder of the C library the release fetched>]
#     [-DLOCK=<the top package-lock.json> -DNODE_MODULES=<where npm
#     installed it>] -DOUT=<notices file>
#     -DFACTS=<facts file> -P notices.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../formats.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../components.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/json.cmake)

christmas_day_system_components(ids ${SYSTEM})

# <out>: the package URL of Debian's source package <source> at <version>.
function(debian_source_purl out source version)
  string(REPLACE "+" "%2B" version "${version}")
  set(${out} "pkg:deb/debian/${source}@${version}?arch=source" PARENT_SCOPE)
endfunction()

# <out>: a JSON object of <file>'s SHA-256 and SHA-512, with <key> set to
# <value> (how the file is named).
function(file_hashes out file key value)
  file(SHA256 ${file} sha256)
  file(SHA512 ${file} sha512)
  christmas_day_json_string(value "${value}")
  set(${out} "{\"${key}\": ${value}, \"SHA-256\": \"${sha256}\", \"SHA-512\": \"${sha512}\"}"
    PARENT_SCOPE)
endfunction()

# The Debian package that holds <file>, with its facts; <built_from>, where
# not empty, the source package the file is built from, among those the
# package says it is built using.
function(debian_package prefix file built_from)
  file(REAL_PATH "${file}" file)
  execute_process(COMMAND dpkg-query --search "${file}"
    OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "no Debian package holds ${file}: the notices are "
      "read off the build machine's package database")
  endif()
  string(REGEX REPLACE ": /.*" "" package "${owner}")
  string(REGEX REPLACE "[:,].*" "" name "${package}")
  execute_process(COMMAND dpkg-query --show
      "--showformat=\${Version}\t\${source:Package}\t\${source:Version}\t\${Maintainer}\t\${Built-Using}"
      ${package}
    OUTPUT_VARIABLE facts COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\t" ";" facts "${facts}")
  list(GET facts 0 version)
  list(GET facts 1 source)
  list(GET facts 2 source_version)
  list(GET facts 3 supplier)
  list(GET facts 4 built_using)
  # A cross compiler's runtime is packaged from a wrapper's source
  # (gcc-12-cross, gcc-mingw-w64, cross-toolchain-base) that builds it from
  # others', which Debian records as Built-Using: the one of those the
  # component is built from (or the only one) is the source of what is
  # linked.
  if(NOT built_using STREQUAL "")
    string(REPLACE "," ";" used "${built_using}")
    set(sources "")
    foreach(entry IN LISTS used)
      if(NOT entry MATCHES "^ *([^ ]+) +\\(= *([^ )]+)\\) *$")
        message(FATAL_ERROR "${package}'s Built-Using reads '${entry}'")
      endif()
      list(APPEND sources ${CMAKE_MATCH_1})
      set(version_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endforeach()
    list(LENGTH sources count)
    if(built_from AND built_from IN_LIST sources)
      set(source ${built_from})
    elseif(count EQUAL 1 AND NOT built_from)
      set(source ${sources})
    else()
      message(FATAL_ERROR "${package} is built using ${built_using}: which "
        "of these is the source of ${file}? (packaging/components.json: "
        "found_by's built_from)")
    endif()
    set(source_version ${version_of_${source}})
  elseif(built_from AND NOT source STREQUAL built_from)
    message(FATAL_ERROR "${file} is in ${package}, built from ${source}, not "
      "from ${built_from}")
  endif()
  set(${prefix}_version "${version}" PARENT_SCOPE)
  set(${prefix}_supplier "${supplier} (Debian)" PARENT_SCOPE)
  set(${prefix}_source
    "Debian source package ${source} ${source_version} (apt-get source ${source}=${source_version})"
    PARENT_SCOPE)
  set(${prefix}_origin "{\"debian\": \"${package}\"}" PARENT_SCOPE)
  set(${prefix}_package "${package}" PARENT_SCOPE)
  debian_source_purl(purl ${source} ${source_version})
  set(${prefix}_purl "${purl}" PARENT_SCOPE)
  set(${prefix}_texts /usr/share/doc/${name}/copyright PARENT_SCOPE)
endfunction()

# The C library the release fetched with its source (cmake/c_library.cmake),
# with its facts: read off the package it was unpacked from, and its source
# named as the release publishes it.
function(fetched_c_library prefix file)
  file(READ ${C_LIBRARY}/c-library.json json)
  foreach(key package version source source_version maintainer)
    string(JSON ${key} GET "${json}" ${key})
  endforeach()
  file(RELATIVE_PATH inside ${C_LIBRARY} ${file})
  string(REGEX REPLACE "/.*" "" arch "${inside}")
  string(JSON deb GET "${json}" architectures ${arch} deb)
  string(JSON count LENGTH "${json}" source_files)
  set(names "")
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${last})
    string(JSON path GET "${json}" source_files ${at})
    get_filename_component(name ${path} NAME)
    list(APPEND names ${name})
  endforeach()
  list(JOIN names ", " names)
  set(${prefix}_version "${version}" PARENT_SCOPE)
  set(${prefix}_supplier "${maintainer} (Debian)" PARENT_SCOPE)
  set(${prefix}_source
    "Debian source package ${source} ${source_version}, published with christmas_day's release: ${names}"
    PARENT_SCOPE)
  get_filename_component(deb_name ${deb} NAME)
  set(${prefix}_origin "{\"fetched\": \"${deb_name}\"}" PARENT_SCOPE)
  set(${prefix}_package "" PARENT_SCOPE)
  debian_source_purl(purl ${source} ${source_version})
  set(${prefix}_purl "${purl}" PARENT_SCOPE)
  set(${prefix}_texts ${C_LIBRARY}/${arch}/usr/share/doc/${package}/copyright
    PARENT_SCOPE)
endfunction()

# Who supplies an npm package: its author, as its package.json gives it,
# else the holder its licence's first copyright line names.
function(npm_supplier out folder)
  file(READ ${folder}/package.json package)
  string(JSON author ERROR_VARIABLE absent GET "${package}" author)
  if(NOT absent AND author MATCHES "^{")
    string(JSON author GET "${author}" name)
  endif()
  if(absent OR author STREQUAL "")
    file(GLOB licence LIST_DIRECTORIES false ${folder}/LICENSE*)
    file(STRINGS "${licence}" lines REGEX "Copyright \\([cC]\\)" LIMIT_COUNT 1)
    string(REGEX REPLACE ".*Copyright \\([cC]\\) *[0-9, -]*(.*)$" "\\1"
      author "${lines}")
    string(REGEX REPLACE "^[ ,]+" "" author "${author}")
  endif()
  if(author STREQUAL "")
    message(FATAL_ERROR "${folder}: no author, nor a copyright holder in "
      "its licence, to name as its supplier")
  endif()
  set(${out} "${author}" PARENT_SCOPE)
endfunction()

# The parts a component declares, each at the version its package's file
# gives: <out>, a JSON array; <lines>, a line each for the notices.
function(component_parts out lines declared package)
  set(parts "[]")
  set(text "")
  string(JSON count ERROR_VARIABLE absent LENGTH "${declared}" parts)
  if(absent OR count EQUAL 0)
    set(${out} "[]" PARENT_SCOPE)
    set(${lines} "" PARENT_SCOPE)
    return()
  elseif(package STREQUAL "")
    message(FATAL_ERROR "packaging/components.json gives parts to a "
      "component found by no Debian package of the build machine's, whose "
      "files would give their versions")
  endif()
  execute_process(COMMAND dpkg-query --listfiles ${package}
    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" listed "${listed}")
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${last})
    string(JSON part GET "${declared}" parts ${at})
    foreach(key id name licence version_file version_pattern cpe)
      string(JSON ${key} GET "${part}" ${key})
    endforeach()
    set(found "")
    foreach(file IN LISTS listed)
      if(file MATCHES "${version_file}$")
        set(found ${file})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${package} has no file *${version_file}, which "
        "gives the version of its part ${id}")
    endif()
    file(READ ${found} content)
    if(NOT content MATCHES "${version_pattern}")
      message(FATAL_ERROR "${found} does not give ${id}'s version as "
        "packaging/components.json expects (${version_pattern})")
    endif()
    set(version ${CMAKE_MATCH_1})
    string(REPLACE "@VERSION@" "${version}" cpe "${cpe}")
    set(entry "{}")
    foreach(key id name licence version cpe)
      christmas_day_json_string(value "${${key}}")
      string(JSON entry SET "${entry}" ${key} "${value}")
    endforeach()
    string(JSON parts SET "${parts}" ${at} "${entry}")
    string(APPEND text "  contains: ${name} ${version} (${licence})\n")
  endforeach()
  set(${out} "${parts}" PARENT_SCOPE)
  set(${lines} "${text}" PARENT_SCOPE)
endfunction()

set(notices "Third-party notices

christmas_day is free software under the MIT licence (LICENSE), and its
whole source is published with every release
(christmas_day-<version>.tar.gz). The files these notices come with also
have others' code built in, each under its own licence, which follows in
full. For each: its version, who supplies it, where its corresponding
source is, and which files have it. A library under the GNU LGPL linked
into the program can be changed and the program linked again with it from
these sources: the program's build is in its source archive.
")
set(facts "[]")
separate_arguments(link_options UNIX_COMMAND "${LINK_OPTIONS}")
if(LOCK)
  file(READ ${LOCK} lock)
endif()
foreach(id IN LISTS ids)
  set(name "${christmas_day_component_${id}_NAME}")
  set(licence "${christmas_day_component_${id}_LICENCE}")
  set(component "{}")
  christmas_day_component_json(declared ${id})
  if(christmas_day_component_${id}_LINKED)
    list(GET christmas_day_component_${id}_LINKED 0 library)
    execute_process(COMMAND ${COMPILER} ${link_options}
        -print-file-name=${library}
      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${file}")
      message(FATAL_ERROR "${COMPILER} links no ${library}")
    endif()
    set(fetched OFF)
    if(C_LIBRARY)
      cmake_path(IS_PREFIX C_LIBRARY "${file}" NORMALIZE fetched)
    endif()
    if(fetched)
      fetched_c_library(c "${file}")
    else()
      debian_package(c "${file}" "${christmas_day_component_${id}_BUILT_FROM}")
    endif()
    # The library as linked: what a scanner can match the program's bytes
    # against.
    get_filename_component(file_name ${file} NAME)
    file_hashes(hashes ${file} name ${file_name})
    string(JSON component SET "${component}" library "${hashes}")
  elseif(christmas_day_component_${id}_PROGRAM)
    find_program(program ${christmas_day_component_${id}_PROGRAM}
      NO_CACHE REQUIRED)
    debian_package(c "${program}" "")
    unset(program)
  else()
    set(npm ${christmas_day_component_${id}_NPM})
    foreach(key version integrity license)
      string(JSON ${key} GET "${lock}" packages node_modules/${npm} ${key})
    endforeach()
    if(NOT license STREQUAL licence)
      message(FATAL_ERROR "packaging/components.json gives ${npm} the "
        "licence ${licence}, its package says ${license}")
    endif()
    set(c_version "${version}")
    npm_supplier(c_supplier ${NODE_MODULES}/${npm})
    set(c_source "npm package ${npm}@${version} (its lock file's integrity ${integrity})")
    set(c_origin "{\"npm\": \"${npm}\", \"integrity\": \"${integrity}\"}")
    string(REGEX REPLACE "^@" "%40" purl_name "${npm}")
    set(c_purl "pkg:npm/${purl_name}@${version}")
    file(GLOB c_texts LIST_DIRECTORIES false ${NODE_MODULES}/${npm}/LICENSE*)
    # The package's own file that the page's is made from, for the bill's
    # pedigree of a file shipped changed.
    string(JSON package_file GET "${declared}" ships package_file)
    set(original ${NODE_MODULES}/${npm}/${package_file})
    file_hashes(hashes ${original} path ${original})
    string(JSON component SET "${component}" package_file "${hashes}")
    # (Found by no Debian package, it has no parts read off one.)
    set(c_package "")
  endif()
  list(APPEND c_texts ${christmas_day_component_${id}_TEXTS})
  set(files "")
  foreach(format IN LISTS christmas_day_component_${id}_ONLY_IN)
    string(REPLACE "@VERSION@" "<version>" file
      "${christmas_day_format_${format}_FILE}")
    list(APPEND files "${file}")
  endforeach()
  if(files)
    list(JOIN files ", " files)
    set(files "only ${files}")
  else()
    set(files "every file these notices come with")
  endif()
  # What it holds that has a version of its own, read off its package.
  component_parts(parts contains "${declared}" "${c_package}")
  # Shipped changed: said in its section, and in what the bill reads.
  set(modified "")
  if(christmas_day_component_${id}_MODIFIED)
    set(modified "  modified: ${christmas_day_component_${id}_MODIFIED}\n")
  endif()
  string(APPEND notices "
================================================================================
${name}
  version:  ${c_version}
  licence:  ${licence}
  supplier: ${c_supplier}
  source:   ${c_source}
  built in: ${files}
${contains}${modified}")
  foreach(text IN LISTS c_texts)
    file(READ ${text} content)
    get_filename_component(text_name ${text} NAME)
    string(APPEND notices "
-------------------------------- ${text_name} --------------------------------

${content}")
  endforeach()
  foreach(key id name licence)
    christmas_day_json_string(value "${${key}}")
    string(JSON component SET "${component}" ${key} "${value}")
  endforeach()
  foreach(key version supplier source purl)
    christmas_day_json_string(value "${c_${key}}")
    string(JSON component SET "${component}" ${key} "${value}")
  endforeach()
  christmas_day_json_strings(formats ${christmas_day_component_${id}_IN})
  string(JSON component SET "${component}" formats "${formats}")
  string(JSON component SET "${component}" origin "${c_origin}")
  string(JSON component SET "${component}" parts "${parts}")
  if(christmas_day_component_${id}_MODIFIED)
    christmas_day_json_string(value "${christmas_day_component_${id}_MODIFIED}")
    string(JSON component SET "${component}" modified "${value}")
  endif()
  string(JSON at LENGTH "${facts}")
  string(JSON facts SET "${facts}" ${at} "${component}")
endforeach()
# Rewritten only when changed: the tree's build runs this every time.
foreach(pair "OUT;notices" "FACTS;facts")
  list(GET pair 0 file)
  list(GET pair 1 text)
  file(WRITE ${${file}}.new "${${text}}")
  file(COPY_FILE ${${file}}.new ${${file}} ONLY_IF_DIFFERENT)
  file(REMOVE ${${file}}.new)
endforeach()
