cmake_minimum_required(VERSION 3.25)
# Gathers the release's files in one folder, with SHA256SUMS beside them in
# sha256sum's format, so that `sha256sum -c SHA256SUMS` checks them. Which
# files, under which names, made where, and how each is signed, is what
# packaging/formats.json declares: a declared file missing, or a file no
# format declares in a folder cpack packed into, stops the release.
# Where the maintainers give their keys (signing.cmake), the release is
# signed on the way, after it is made: the Windows programs are packed again
# with Authenticode signatures on the exe, the uninstaller and the
# installer; the .rpms get rpm's own signature. Then the release's own
# formats are made from the gathered files, each by its script: a
# repository, whose indexes are signed with the OpenPGP key, only where that
# key is given (else it is made unsigned in <trees>/unsigned, not in the
# release). Last, SHA256SUMS, of the files, gets a detached OpenPGP
# signature, SHA256SUMS.asc. It lists no folder: a repository's indexes
# carry their own signatures; winget's and Scoop's manifests carry none,
# and what they name is checked by the hashes they hold, each a line of
# SHA256SUMS.
#   cmake -DTREES=<the release command's build tree> -DOUT=<folder>
#     -DC_LIBRARY=<the folder of the C library fetched with its source>
#     -DVERSION=<version> -DDOWNLOAD_URL=<the release's address>
#     -DHOMEPAGE=<the project's site> -DDESCRIPTION=<its line> -P gather.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../format_scripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/trees.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/bill.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../names.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/json.cmake)
christmas_day_signing_keys(openpgp authenticode)

# <out>: what the package <file> requires of the system, as JSON ({kind,
# names}, or null for a file that is no package): a .deb's Depends, an
# .rpm's requirements but rpm's own.
function(bill_requirements out file generator)
  set(names "")
  if(generator STREQUAL "DEB")
    set(kind deb)
    execute_process(COMMAND dpkg-deb --field ${file} Depends
      OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ", *" ";" names "${depends}")
  elseif(generator STREQUAL "RPM")
    set(kind rpm)
    execute_process(COMMAND rpm -qp --requires ${file}
      OUTPUT_VARIABLE requires OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY ERROR_QUIET)
    string(REPLACE "\n" ";" requires "${requires}")
    foreach(name IN LISTS requires)
      if(NOT name MATCHES "^rpmlib\\(")
        list(APPEND names "${name}")
      endif()
    endforeach()
  else()
    set(${out} null PARENT_SCOPE)
    return()
  endif()
  christmas_day_json_strings(names ${names})
  set(${out} "{\"kind\": \"${kind}\", \"names\": ${names}}" PARENT_SCOPE)
endfunction()

# <out>: the tools that made the release's files (every platform's and
# format's, and CMake), each as the Debian package that holds the program,
# at its version, as JSON.
function(bill_tools out)
  christmas_day_release_tools(needs)
  list(PREPEND needs cmake=cmake g++=g++)
  set(tools "[]")
  set(seen "")
  foreach(need IN LISTS needs)
    string(REGEX REPLACE "=.*" "" program "${need}")
    find_program(found ${program} NO_CACHE REQUIRED)
    file(REAL_PATH ${found} found)
    execute_process(COMMAND dpkg-query --search ${found}
      OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
    # (A merged /usr: the package may list the program under /bin.)
    if(NOT rc EQUAL 0 AND found MATCHES "^/usr(/s?bin/.*)$")
      execute_process(COMMAND dpkg-query --search ${CMAKE_MATCH_1}
        OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
    endif()
    unset(found)
    if(NOT rc EQUAL 0)
      continue()
    endif()
    string(REGEX REPLACE ":? /.*" "" package "${owner}")
    string(REGEX REPLACE ",.*" "" package "${package}")
    if(package IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${package})
    execute_process(COMMAND dpkg-query --show
        "--showformat=\${Package}\t\${Version}\t\${Architecture}" ${package}
      OUTPUT_VARIABLE facts COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\t" ";" facts "${facts}")
    list(GET facts 0 name)
    list(GET facts 1 version)
    list(GET facts 2 architecture)
    set(tool "{}")
    foreach(pair "package;name" "version;version" "architecture;architecture")
      list(GET pair 0 key)
      list(GET pair 1 variable)
      christmas_day_json_string(value "${${variable}}")
      string(JSON tool SET "${tool}" ${key} "${value}")
    endforeach()
    string(JSON at LENGTH "${tools}")
    string(JSON tools SET "${tools}" ${at} "${tool}")
  endforeach()
  set(${out} "${tools}" PARENT_SCOPE)
endfunction()

# Every file the formats declare: where it was made (<path>), its name
# (name_<path>), its format (format_<path>) and the tree that packed it
# (tree_<path>, empty for the source's).
set(files "")
set(package_folders "")
foreach(format IN LISTS christmas_day_formats)
  set(system ${christmas_day_format_${format}_SYSTEM})
  if(system STREQUAL "release")
    continue()
  endif()
  christmas_day_select(platforms platform SYSTEM ${system})
  if(system STREQUAL "source")
    set(platforms "-")
  endif()
  foreach(platform IN LISTS platforms)
    if(platform STREQUAL "-")
      set(tree "")
      christmas_day_release_folder(made_in ${TREES} source)
      set(processor "")
    else()
      christmas_day_release_folder(tree ${TREES} ${platform})
      christmas_day_release_folder(made_in ${TREES} ${platform}/packages)
      list(APPEND package_folders ${made_in})
      set(processor ${christmas_day_platform_${platform}_PROCESSOR})
    endif()
    christmas_day_file_name(name ${format} ${VERSION} "${processor}")
    set(path ${made_in}/${name})
    list(APPEND files ${path})
    set(name_${path} ${name})
    set(format_${path} ${format})
    set(tree_${path} "${tree}")
  endforeach()
endforeach()

# The source of the C library the static Linux programs link, as the archive
# served it: the .dsc and the files it names, published beside them.
file(READ ${C_LIBRARY}/c-library.json c_library)
string(JSON count LENGTH "${c_library}" source_files)
math(EXPR last "${count} - 1")
foreach(at RANGE ${last})
  string(JSON file GET "${c_library}" source_files ${at})
  set(path ${C_LIBRARY}/${file})
  get_filename_component(name_${path} ${path} NAME)
  list(APPEND files ${path})
  set(format_${path} c-library-source)
  set(tree_${path} "")
endforeach()

list(REMOVE_DUPLICATES package_folders)
foreach(folder IN LISTS package_folders)
  file(GLOB packed LIST_DIRECTORIES true ${folder}/*)
  # (cpack's own working folder aside)
  list(FILTER packed EXCLUDE REGEX "/_CPack_Packages$")
  foreach(path IN LISTS packed)
    if(NOT path IN_LIST files)
      message(FATAL_ERROR "${path} is no format of packaging/formats.json")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(names "")
foreach(path IN LISTS files)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "the release lacks ${path}")
  elseif(name_${path} IN_LIST names)
    message(FATAL_ERROR "the release would have two files named "
      "${name_${path}}")
  endif()
  file(COPY_FILE ${path} ${OUT}/${name_${path}})
  list(APPEND names ${name_${path}})
endforeach()
list(SORT names)

set(signed "")
if(authenticode)
  # The Windows packages made again, with the programs signed as they are
  # packed (cpack's staging script and NSIS's !uninstfinalize); a package
  # that is itself a program is signed after.
  set(repacked "")
  foreach(path IN LISTS files)
    set(sign ${christmas_day_format_${format_${path}}_SIGN})
    if(NOT sign MATCHES "^authenticode")
      continue()
    endif()
    set(signed_dir ${tree_${path}}/signed-packages)
    if(NOT signed_dir IN_LIST repacked)
      file(REMOVE_RECURSE ${signed_dir})
      execute_process(
        COMMAND ${CMAKE_CPACK_COMMAND}
          --config ${tree_${path}}/CPackConfig.cmake
          -B ${signed_dir} -D CHRISTMAS_DAY_SIGN_WINDOWS=ON
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cpack of the signed Windows packages failed:\n${log}")
      endif()
      list(APPEND repacked ${signed_dir})
    endif()
    set(packed ${signed_dir}/${name_${path}})
    if(sign STREQUAL "authenticode")
      christmas_day_sign_pe(KEY ${authenticode} URL ${HOMEPAGE} FILE ${packed})
    endif()
    file(COPY_FILE ${packed} ${OUT}/${name_${path}})
  endforeach()
  list(APPEND signed "the Windows exe, uninstaller and installer (Authenticode)")
endif()
if(openpgp)
  foreach(path IN LISTS files)
    if(christmas_day_format_${format_${path}}_SIGN STREQUAL "rpm")
      christmas_day_sign_rpm(KEY ${openpgp} FILE ${OUT}/${name_${path}})
    endif()
  endforeach()
  list(APPEND signed "the .rpms (rpm's own signature)")
endif()

# The release's own formats, each in turn (one may be made from another).
set(unsigned_indexes "")
set(signed_indexes "")
christmas_day_select(own format SYSTEM release)
foreach(format IN LISTS own)
  christmas_day_release_names(name ${format} ${VERSION})
  set(where ${OUT}/${name})
  set(key "")
  if(christmas_day_format_${format}_SIGN STREQUAL "index")
    if(openpgp)
      set(key OPENPGP_KEY ${openpgp})
      list(APPEND signed_indexes ${name})
    else()
      christmas_day_release_folder(where ${TREES} unsigned/${name})
      list(APPEND unsigned_indexes ${name})
    endif()
  endif()
  christmas_day_make_format(${format} OUT ${where} VERSION ${VERSION}
    DOWNLOAD_URL ${DOWNLOAD_URL} HOMEPAGE ${HOMEPAGE}
    DESCRIPTION ${DESCRIPTION} FROM_FOLDER ${OUT}
    ${key})
endforeach()
if(signed_indexes)
  list(APPEND signed "the repositories' indexes (OpenPGP)")
endif()

# The bill of materials of the files, as signed (bill/bill.mjs, through
# CycloneDX's library, installed by the release command in <trees>/bill):
# what each tree recorded of what its files have built in, what the .debs
# and .rpms require of the system, and the tools that made them.
christmas_day_bill_name(bill ${VERSION})
set(sums "")
set(bill_files "[]")
foreach(path IN LISTS files)
  set(name ${name_${path}})
  file(SHA256 ${OUT}/${name} sum_${name})
  string(APPEND sums "${sum_${name}}  ${name}\n")
  set(format ${format_${path}})
  set(facts "")
  if(tree_${path} AND EXISTS ${tree_${path}}/third_party_components.json)
    set(facts ${tree_${path}}/third_party_components.json)
  endif()
  set(entry "{}")
  foreach(key name format facts)
    christmas_day_json_string(value "${${key}}")
    string(JSON entry SET "${entry}" ${key} "${value}")
  endforeach()
  bill_requirements(requires ${OUT}/${name}
    "${christmas_day_format_${format}_GENERATOR}")
  string(JSON entry SET "${entry}" requires "${requires}")
  string(JSON at LENGTH "${bill_files}")
  string(JSON bill_files SET "${bill_files}" ${at} "${entry}")
endforeach()
bill_tools(bill_tools)
christmas_day_release_date(release_epoch release_date)
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP timestamp "%Y-%m-%dT%H:%M:%SZ" UTC)
# The same release, the same serial number: named by what it holds.
string(UUID serial NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
  NAME "christmas_day ${VERSION}\n${sums}" TYPE SHA1)
christmas_day_format_url(source_url source ${VERSION} ${DOWNLOAD_URL})
string(REGEX REPLACE "/[^/]*$" "" version_url "${source_url}")
set(input "{}")
set(serial "urn:uuid:${serial}")
set(vendor "${christmas_day_vendor}")
set(components ${CMAKE_CURRENT_LIST_DIR}/../components.json)
set(out ${OUT}/${bill})
set(release ${OUT})
set(cmake ${CMAKE_COMMAND})
foreach(pair "version;VERSION" "timestamp;timestamp" "serial;serial"
    "vendor;vendor" "homepage;HOMEPAGE" "download;version_url"
    "source_archive;source_url" "components;components" "out;out"
    "release;release" "cmake;cmake")
  list(GET pair 0 key)
  list(GET pair 1 variable)
  christmas_day_json_string(value "${${variable}}")
  string(JSON input SET "${input}" ${key} "${value}")
endforeach()
string(JSON input SET "${input}" files "${bill_files}")
string(JSON input SET "${input}" tools "${bill_tools}")
christmas_day_release_folder(bill_folder ${TREES} bill)
file(WRITE ${bill_folder}/input.json "${input}\n")
find_program(NODE node REQUIRED)
execute_process(COMMAND ${NODE} ${bill_folder}/bill.mjs ${bill_folder}/input.json
  COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${OUT}/${bill} sum_${bill})
list(APPEND names ${bill})
list(SORT names)

set(sums "")
foreach(name IN LISTS names)
  string(APPEND sums "${sum_${name}}  ${name}\n")
endforeach()
file(WRITE ${OUT}/SHA256SUMS "${sums}")
if(openpgp)
  christmas_day_openpgp_sign(KEY ${openpgp} DETACHED
    FILE ${OUT}/SHA256SUMS SIGNATURE ${OUT}/SHA256SUMS.asc)
  list(APPEND signed "SHA256SUMS (SHA256SUMS.asc, OpenPGP)")
endif()

list(LENGTH names count)
message(STATUS "${count} packages and SHA256SUMS in ${OUT}:\n${sums}")
if(signed)
  list(JOIN signed "; " signed)
  message(STATUS "Signed: ${signed}. The .debs are not signed one by one: "
    "Debian signs the repositories that serve them.")
else()
  message(STATUS "The release is unsigned: no CHRISTMAS_DAY_SIGNING_GPG_KEY "
    "or CHRISTMAS_DAY_SIGNING_P12 was given (see docs/releasing.md).")
endif()
if(unsigned_indexes)
  list(JOIN unsigned_indexes ", " unsigned_indexes)
  christmas_day_release_folder(unsigned ${TREES} unsigned)
  message(STATUS "No repository in the release (${unsigned_indexes}): apt "
    "and dnf refuse an unsigned one, and it needs "
    "CHRISTMAS_DAY_SIGNING_GPG_KEY. Its unsigned indexes are in "
    "${unsigned}.")
endif()
