# The C library the release's static Linux programs link: Debian's
# libc6-dev of one version V for every processor, fetched together with
# glibc's source of that same V, so that the release can publish exactly the
# source of what it links (LGPL-2.1 section 6). V is the newest version for
# which the archive this machine is configured with serves both: the binary
# package of every processor asked for, and its source. The machine's own
# libc6-dev plays no part, so two machines link the same bytes.
#
# One folder holds it all, and is used as it is once complete (a second build
# fetches nothing):
#   <folder>/c-library.json   what was fetched, written last: package,
#                             version, source, source_version, maintainer,
#                             architectures.<deb arch>.deb, and
#                             source_files (the .dsc first, then what it
#                             names); paths relative to <folder>
#   <folder>/<deb arch>/      the package unpacked: the sysroot a static
#                             link takes its C library from
#   <folder>/debs/, source/   the downloads, as the archive served them
#   <folder>/apt/             apt's own state: the archive's indexes, signed,
#                             which a check can read the hashes from again
# Included at configure time, by the release command and by the tests.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)

# christmas_day_c_library(<reason> FOLDER <folder> ARCHITECTURES <deb arch>...)
# Fetches the C library into <folder>, unless it is there already. <reason>
# is empty once it is there, else says why it could not be had.
function(christmas_day_c_library reason)
  cmake_parse_arguments(C "" "FOLDER" "ARCHITECTURES" ${ARGN})
  set(${reason} "" PARENT_SCOPE)
  if(EXISTS ${C_FOLDER}/c-library.json)
    return()
  endif()
  find_program(APT_GET apt-get NO_CACHE)
  find_program(APT_CACHE apt-cache NO_CACHE)
  find_program(DPKG_DEB dpkg-deb NO_CACHE)
  find_program(DPKG dpkg NO_CACHE)
  if(NOT APT_GET OR NOT APT_CACHE OR NOT DPKG_DEB OR NOT DPKG)
    set(${reason} "it is fetched with Debian's apt and dpkg, which this \
machine lacks" PARENT_SCOPE)
    return()
  endif()
  file(REMOVE_RECURSE ${C_FOLDER})
  c_library_apt_config(config ${C_FOLDER}/apt "${C_ARCHITECTURES}")
  set(apt ${CMAKE_COMMAND} -E env APT_CONFIG=${config})

  execute_process(COMMAND ${apt} ${APT_GET} update -q
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  # apt-get update says a failed fetch as a warning, and exits 0.
  if(NOT rc EQUAL 0 OR log MATCHES "(^|\n)(W|E): Failed to fetch")
    c_library_tail(log "${log}")
    set(${reason} "the archive this machine is configured with could not \
be read:\n${log}" PARENT_SCOPE)
    return()
  endif()

  # Every version of libc6-dev that each processor's index serves, and every
  # version of glibc's source the Sources indexes serve.
  set(candidates "")
  set(first ON)
  foreach(arch IN LISTS C_ARCHITECTURES)
    c_library_madison(versions "${apt}" libc6-dev:${arch}
      " ${arch} Packages$")
    if(first)
      set(candidates ${versions})
      set(first OFF)
    else()
      set(kept "")
      foreach(version IN LISTS candidates)
        if(version IN_LIST versions)
          list(APPEND kept ${version})
        endif()
      endforeach()
      set(candidates ${kept})
    endif()
  endforeach()
  c_library_madison(sources "${apt}" glibc " Sources$")
  set(newest "")
  foreach(version IN LISTS candidates)
    if(NOT version IN_LIST sources)
      continue()
    endif()
    if(newest STREQUAL "")
      set(newest ${version})
    else()
      execute_process(COMMAND ${DPKG} --compare-versions ${version} gt
        ${newest} RESULT_VARIABLE newer)
      if(newer EQUAL 0)
        set(newest ${version})
      endif()
    endif()
  endforeach()
  if(newest STREQUAL "")
    list(JOIN C_ARCHITECTURES ", " arches)
    foreach(served candidates sources)
      list(JOIN ${served} ", " ${served})
      if(${served} STREQUAL "")
        set(${served} none)
      endif()
    endforeach()
    set(${reason} "the configured archive serves no version of libc6-dev \
for ${arches} whose source (glibc) it also serves (libc6-dev for all of \
them: ${candidates}; glibc's source: ${sources})" PARENT_SCOPE)
    return()
  endif()

  # apt checks each download against the signed index that names it.
  file(MAKE_DIRECTORY ${C_FOLDER}/debs ${C_FOLDER}/source)
  set(packages ${C_ARCHITECTURES})
  list(TRANSFORM packages REPLACE "^(.+)$" "libc6-dev:\\1=${newest}")
  execute_process(COMMAND ${apt} ${APT_GET} download -q ${packages}
    WORKING_DIRECTORY ${C_FOLDER}/debs
    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(rc EQUAL 0)
    execute_process(
      COMMAND ${apt} ${APT_GET} source --download-only -q glibc=${newest}
      WORKING_DIRECTORY ${C_FOLDER}/source
      RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  endif()
  if(NOT rc EQUAL 0)
    c_library_tail(log "${log}")
    set(${reason} "libc6-dev ${newest} or its source could not be \
downloaded:\n${log}" PARENT_SCOPE)
    return()
  endif()

  set(json "{\"architectures\": {}}")
  set(facts_of "")
  foreach(arch IN LISTS C_ARCHITECTURES)
    file(GLOB deb RELATIVE ${C_FOLDER} ${C_FOLDER}/debs/libc6-dev_*_${arch}.deb)
    list(LENGTH deb count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "apt-get download left ${count} libc6-dev for "
        "${arch} in ${C_FOLDER}/debs")
    endif()
    execute_process(COMMAND ${DPKG_DEB} -x ${C_FOLDER}/${deb} ${C_FOLDER}/${arch}
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${DPKG_DEB} --show
        "--showformat=\${Package}\t\${Version}\t\${source:Package}\t\${source:Version}\t\${Maintainer}"
        ${C_FOLDER}/${deb}
      OUTPUT_VARIABLE facts COMMAND_ERROR_IS_FATAL ANY)
    if(facts_of STREQUAL "")
      set(facts_of "${facts}")
    elseif(NOT facts STREQUAL facts_of)
      message(FATAL_ERROR "libc6-dev for ${arch} is not the others' "
        "package: ${facts} against ${facts_of}")
    endif()
    string(JSON json SET "${json}" architectures ${arch}
      "{\"deb\": \"${deb}\"}")
  endforeach()
  string(REPLACE "\t" ";" facts "${facts_of}")
  set(keys package version source source_version maintainer)
  foreach(key IN LISTS keys)
    list(POP_FRONT facts value)
    christmas_day_json_string(value "${value}")
    string(JSON json SET "${json}" ${key} "${value}")
  endforeach()
  string(JSON source GET "${json}" source)
  string(JSON source_version GET "${json}" source_version)
  if(NOT source STREQUAL "glibc" OR NOT source_version STREQUAL newest)
    message(FATAL_ERROR "libc6-dev ${newest} is built from ${source} "
      "${source_version}, not from the glibc ${newest} fetched")
  endif()

  # The .dsc, then the files it names: apt checked them against the Sources
  # index; what is published is exactly these.
  # (Debian's file names leave out a version's epoch.)
  string(REGEX REPLACE "^[0-9]+:" "" unepoched "${newest}")
  set(dsc source/glibc_${unepoched}.dsc)
  if(NOT EXISTS ${C_FOLDER}/${dsc})
    message(FATAL_ERROR "apt-get source left no ${C_FOLDER}/${dsc}")
  endif()
  file(STRINGS ${C_FOLDER}/${dsc} lines)
  set(files "[\"${dsc}\"]")
  set(in_sums OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Checksums-Sha256:")
      set(in_sums ON)
    elseif(in_sums AND line MATCHES "^ ([0-9a-f]+) [0-9]+ ([^ /]+)$")
      set(name source/${CMAKE_MATCH_2})
      file(SHA256 ${C_FOLDER}/${name} sum)
      if(NOT sum STREQUAL CMAKE_MATCH_1)
        message(FATAL_ERROR "${C_FOLDER}/${name} is not the file "
          "${dsc} names")
      endif()
      string(JSON at LENGTH "${files}")
      string(JSON files SET "${files}" ${at} "\"${name}\"")
    elseif(in_sums AND NOT line MATCHES "^ ")
      set(in_sums OFF)
    endif()
  endforeach()
  string(JSON json SET "${json}" source_files "${files}")
  file(WRITE ${C_FOLDER}/c-library.json "${json}\n")
endfunction()

# The versions of <package> that apt-cache madison lists from the indexes
# whose line ends with <index>.
function(c_library_madison out apt package index)
  execute_process(COMMAND ${apt} ${APT_CACHE} madison ${package}
    OUTPUT_VARIABLE madison RESULT_VARIABLE rc ERROR_QUIET)
  set(versions "")
  if(rc EQUAL 0)
    string(REPLACE "\n" ";" lines "${madison}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[^|]*\\| *([^ |]+) *\\|.*${index}")
        list(APPEND versions ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES versions)
  endif()
  set(${out} ${versions} PARENT_SCOPE)
endfunction()

# The last lines of a tool's log.
function(c_library_tail out log)
  string(REGEX MATCHALL "[^\n]+" lines "${log}")
  list(LENGTH lines count)
  if(count GREATER 8)
    math(EXPR from "${count} - 8")
    list(SUBLIST lines ${from} -1 lines)
  endif()
  list(JOIN lines "\n" lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# An apt configuration of the C library's own, in <dir>: the machine's
# archive, with the sources of what it serves as well as its binaries, for
# the processors asked, with an empty package database, so that nothing of
# the machine's own state is read or changed. Its file in <out>.
function(c_library_apt_config out dir architectures)
  file(MAKE_DIRECTORY ${dir}/lists/partial ${dir}/cache/archives/partial
    ${dir}/sources.list.d ${dir}/preferences.d)
  file(WRITE ${dir}/status "")
  # The machine's sources as apt reads them (its main list and the parts
  # folder), each deb entry also a deb-src one.
  execute_process(COMMAND apt-config shell list Dir::Etc::sourcelist/f
      parts Dir::Etc::sourceparts/d
    OUTPUT_VARIABLE where COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "list='([^']*)'" _ "${where}")
  set(list_file "${CMAKE_MATCH_1}")
  string(REGEX MATCH "parts='([^']*)'" _ "${where}")
  set(parts "${CMAKE_MATCH_1}")
  set(one_line "")
  if(EXISTS "${list_file}")
    file(STRINGS "${list_file}" lines REGEX "^[ \t]*deb[ \t]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*deb" "deb-src" source_line "${line}")
      string(APPEND one_line "${line}\n${source_line}\n")
    endforeach()
  endif()
  file(GLOB part_files "${parts}/*.list" "${parts}/*.sources")
  foreach(part IN LISTS part_files)
    get_filename_component(name ${part} NAME)
    file(READ ${part} text)
    if(name MATCHES "\\.list$")
      string(REGEX REPLACE "(^|\n)[ \t]*deb([ \t][^\n]*)" "\\1deb\\2\ndeb-src\\2"
        text "${text}")
    else()
      string(REGEX REPLACE "(^|\n)Types:[ \t]*deb[ \t]*(\n|$)"
        "\\1Types: deb deb-src\\2" text "${text}")
    endif()
    file(WRITE ${dir}/sources.list.d/${name} "${text}")
  endforeach()
  file(WRITE ${dir}/sources.list "${one_line}")
  set(config "Dir::State \"${dir}\";
Dir::State::Lists \"${dir}/lists\";
Dir::State::status \"${dir}/status\";
Dir::Cache \"${dir}/cache\";
Dir::Etc::SourceList \"${dir}/sources.list\";
Dir::Etc::SourceParts \"${dir}/sources.list.d\";
Dir::Etc::Preferences \"${dir}/preferences\";
Dir::Etc::PreferencesParts \"${dir}/preferences.d\";
Acquire::Languages \"none\";
APT::Sandbox::User \"root\";
")
  list(GET architectures 0 first)
  string(APPEND config "APT::Architecture \"${first}\";\nAPT::Architectures {")
  foreach(arch IN LISTS architectures)
    string(APPEND config " \"${arch}\";")
  endforeach()
  string(APPEND config " };\n")
  file(WRITE ${dir}/apt.conf "${config}")
  set(${out} ${dir}/apt.conf PARENT_SCOPE)
endfunction()
