# The release, declared once: the platforms it is built for and the
# processors whose Linux packages can be named, as packaging/platforms.json
# declares them (with the platforms only tested, which the tests read), and
# the formats it is published in, as packaging/formats.json declares them;
# read and checked here for CMake. Who reads it:
#   - a build tree, for its platform (christmas_day_this_platform, read by the
#     top-level CMakeLists) and its processor's names: nothing a plain build
#     reads here can fail, and its processor is its compiler's, not this
#     table's (christmas_day_compiler_processor);
#   - packaging/Packaging.cmake, for the formats of its own tree, with
#     cpack's options for each (packaging/cpack/options.cmake.in) and the
#     step that makes each reproducible (packaging/cpack/after_packing.cmake);
#   - the release (packaging/release/dist.cmake, gather.cmake): every
#     platform built, every format made, exactly the declared files and
#     folders gathered, each name checked to be the only one
#     (christmas_day_check_release_names);
#   - what runs a format's script, for the release, the next release and
#     the tests alike (packaging/format_scripts.cmake);
#   - the tests, for each format's checks (the folders of tests/ that define
#     them), and their platforms' launchers.
# A declaration this file cannot serve (a generator with no naming rule here,
# a normalising step or script that does not exist, no checks) fails when it
# is read, on any machine: it is a fault of the table, not of the machine.
# Included at configure time, and by the cmake -P scripts that need it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/tools.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/cross_runtime.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/c_library.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/json.cmake)

# What platforms.json declares of each platform of the release, and of each
# processor, checked as it is read:
# christmas_day_platform(<name> SYSTEM <system> PROCESSOR <processor>
#   PROGRAM <file> [TOOLCHAIN <file in cmake/toolchains>]
#   [LAUNCHER <program>=<package> [<argument>...]]
#   [TOOLS <program>=<package>...] [NEEDS <file>=<how to get it>...])
# A build tree of the release:
#   SYSTEM     the system its formats are made for (linux, windows, web);
#   PROCESSOR  the processor the release builds it for, which its files'
#              names carry; the native platform's is the processor of the
#              machine the release is made on (a tree of it on another
#              machine builds for that machine, and names its files so);
#   PROGRAM    the program's file in its tree;
#   TOOLCHAIN  how it is built, where not natively;
#   LAUNCHER   what runs its programs on this machine, where they do not run
#              by themselves; @RUNTIME@ in it is where they find their
#              libraries here: the runtime of the platform's compiler, its
#              first TOOLS program (cmake/cross_runtime.cmake);
#   TOOLS, NEEDS  what the build needs beyond CMake and g++ (programs, and
#              files such as another architecture's runtime).
set(christmas_day_platforms "")
function(christmas_day_platform name)
  cmake_parse_arguments(P "" "SYSTEM;PROCESSOR;PROGRAM;TOOLCHAIN"
    "LAUNCHER;TOOLS;NEEDS" ${ARGN})
  if(NOT P_SYSTEM OR NOT P_PROCESSOR OR NOT P_PROGRAM)
    message(FATAL_ERROR "packaging/platforms.json: the platform ${name} needs "
      "a SYSTEM, a PROCESSOR and a PROGRAM")
  endif()
  foreach(key SYSTEM PROCESSOR PROGRAM TOOLCHAIN LAUNCHER TOOLS NEEDS)
    set(christmas_day_platform_${name}_${key} "${P_${key}}" PARENT_SCOPE)
  endforeach()
  set(christmas_day_platforms ${christmas_day_platforms} ${name} PARENT_SCOPE)
endfunction()

# christmas_day_processor(<name> TRIPLET <regular expression> DEB <name>)
# A processor whose Linux packages can be named: <name> is the one files
# carry (as RPM and `uname -m` name it), TRIPLET matches the GNU triplets of
# the compilers that build for it (as `-dumpmachine` prints them), DEB is
# Debian's name for it. A processor missing here still builds, installs and
# is tested; only its .deb, which needs Debian's name, is not made.
set(christmas_day_processors "")
function(christmas_day_processor name)
  cmake_parse_arguments(P "" "TRIPLET;DEB" "" ${ARGN})
  set(christmas_day_processor_${name}_TRIPLET "${P_TRIPLET}" PARENT_SCOPE)
  set(christmas_day_processor_${name}_DEB "${P_DEB}" PARENT_SCOPE)
  set(christmas_day_processors ${christmas_day_processors} ${name}
    PARENT_SCOPE)
endfunction()

# What formats.json declares of each format, checked as it is read:
# christmas_day_format(<name> SYSTEM <system> (GENERATOR <cpack generator>
#   COMPONENT <install component> [SETUP <file>] | SCRIPT <file>)
#   [FROM <format>...] FILE <name> [PUBLISHED <folder>] [NORMALISE <step>]
#   SIGN <how> [CUMULATIVE] [TOOLS <program>=<package>...] CHECKS <check>...)
# A file or folder of the release:
#   SYSTEM     the platforms whose trees make it (linux, windows, web);
#              `source` for what is made from the source itself; `release`
#              for a folder made from other formats' files, once the release
#              has them all, signed;
#   GENERATOR  the cpack generator that packs it, from the install COMPONENT;
#              SETUP, a file of packaging/ included at configure time where
#              the format is made (its install rules and cpack settings);
#   SCRIPT     or the `cmake -P` script of packaging/ that makes it, from the
#              source or the release's files: what it is given is
#              packaging/format_scripts.cmake's to say;
#   FROM       for the release's own formats: the formats it is made from;
#   FILE       its name: @VERSION@, @PROCESSOR@ and @DEB_ARCH@ (Debian's
#              name for the processor) are filled in; no two files or
#              folders of the release have the same name;
#   PUBLISHED  the folder under the release's address where it is
#              published (default: one of each version, @VERSION@), or
#              `none` for what is proposed elsewhere rather than published;
#   NORMALISE  for a generator, how its bytes are made the same on every
#              machine after cpack (packaging/cpack/after_packing.cmake):
#              deb, tar, zip, or none where the tool that packs it is
#              reproducible as it stands (a SCRIPT makes its file so itself);
#   SIGN       what a signed release signs in it (release/gather.cmake):
#              none (SHA256SUMS, which is signed, covers it, or it is a
#              folder with nothing to sign), rpm (rpm's own signature),
#              authenticode-contents (packed again with its Windows programs
#              signed), authenticode (that, and the file itself, a Windows
#              program, signed), index (a repository, whose indexes its
#              script signs with the OpenPGP key: without that key it is not
#              in the release, and its unsigned indexes are left in the
#              release's build tree);
#   CUMULATIVE a folder published at one address from release to release:
#              the next release's is made from the one published and the
#              next release's own (packaging/release/next_repositories.cmake);
#   TOOLS      the programs that make it, beyond its platform's;
#   CHECKS     the tests' checks of it (see tests/packages/CMakeLists.txt).
set(christmas_day_formats "")
set(christmas_day_normalise_steps deb tar zip none)
set(christmas_day_signatures none rpm authenticode-contents authenticode index)
function(christmas_day_format name)
  cmake_parse_arguments(F "CUMULATIVE"
    "SYSTEM;GENERATOR;COMPONENT;SETUP;SCRIPT;FILE;PUBLISHED;NORMALISE;SIGN"
    "FROM;TOOLS;CHECKS" ${ARGN})
  set(where "packaging/formats.json: the format ${name}")
  if(NOT F_SYSTEM OR NOT F_FILE OR NOT F_CHECKS)
    message(FATAL_ERROR "${where} needs a SYSTEM, a FILE and CHECKS")
  endif()
  if(NOT F_SIGN IN_LIST christmas_day_signatures)
    message(FATAL_ERROR "${where}: SIGN is one of "
      "${christmas_day_signatures}, not '${F_SIGN}'")
  endif()
  if(NOT DEFINED F_PUBLISHED)
    set(F_PUBLISHED "@VERSION@")
  endif()
  if(F_SYSTEM STREQUAL "release" AND (NOT F_SCRIPT OR NOT F_FROM))
    message(FATAL_ERROR "${where} is made by a SCRIPT, FROM other formats")
  elseif(F_FROM AND NOT F_SYSTEM STREQUAL "release")
    message(FATAL_ERROR "${where}: only the release's own formats are made "
      "FROM others")
  endif()
  foreach(from IN LISTS F_FROM)
    if(NOT from IN_LIST christmas_day_formats)
      message(FATAL_ERROR "${where} is made from ${from}, which is no "
        "format declared before it")
    endif()
  endforeach()
  if(F_CUMULATIVE AND NOT F_SYSTEM STREQUAL "release")
    message(FATAL_ERROR "${where}: only the release's own folders are "
      "CUMULATIVE")
  endif()
  if(F_SIGN STREQUAL "index" AND NOT F_SCRIPT)
    message(FATAL_ERROR "${where}: only a SCRIPT signs indexes")
  endif()
  if(F_SCRIPT)
    if(NOT F_SYSTEM MATCHES "^(source|release)$")
      message(FATAL_ERROR "${where}: a SCRIPT makes what is made from the "
        "source or the release's files, not a platform's tree's")
    elseif(NOT EXISTS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${F_SCRIPT})
      message(FATAL_ERROR "${where}: no script packaging/${F_SCRIPT}")
    endif()
  elseif(F_GENERATOR)
    if(NOT F_NORMALISE IN_LIST christmas_day_normalise_steps)
      message(FATAL_ERROR "${where}: NORMALISE is one of "
        "${christmas_day_normalise_steps}, not '${F_NORMALISE}'")
    endif()
    if(NOT DEFINED christmas_day_cpack_name_${F_GENERATOR} OR NOT F_COMPONENT)
      message(FATAL_ERROR "${where}: the generator ${F_GENERATOR} needs a "
        "COMPONENT and a naming rule in christmas_day_cpack_name_<generator>")
    endif()
    christmas_day_cpack_file_name(cpack_name ${F_GENERATOR} "${F_FILE}")
    if(cpack_name STREQUAL "")
      list(GET christmas_day_cpack_name_${F_GENERATOR} 1 ending)
      message(FATAL_ERROR "${where}: cpack's ${F_GENERATOR} names its files "
        "*${ending}, not ${F_FILE}")
    endif()
  else()
    message(FATAL_ERROR "${where} is made by a GENERATOR or a SCRIPT")
  endif()
  foreach(format IN LISTS christmas_day_formats)
    if(christmas_day_format_${format}_SYSTEM STREQUAL F_SYSTEM AND F_GENERATOR
        AND christmas_day_format_${format}_GENERATOR STREQUAL F_GENERATOR)
      message(FATAL_ERROR "${where}: ${format} is already made by "
        "${F_GENERATOR} on ${F_SYSTEM}")
    endif()
  endforeach()
  foreach(key SYSTEM GENERATOR COMPONENT SETUP SCRIPT FROM FILE PUBLISHED
      NORMALISE SIGN CUMULATIVE TOOLS CHECKS)
    set(christmas_day_format_${name}_${key} "${F_${key}}" PARENT_SCOPE)
  endforeach()
  set(christmas_day_formats ${christmas_day_formats} ${name} PARENT_SCOPE)
endfunction()

# How cpack names what each generator makes: the variable that takes the
# name, the ending every such file has, and whether cpack adds it itself
# (`adds`) or takes the name whole (`whole`).
set(christmas_day_cpack_name_DEB CPACK_DEBIAN_FILE_NAME .deb whole)
set(christmas_day_cpack_name_RPM CPACK_RPM_FILE_NAME .rpm whole)
set(christmas_day_cpack_name_TGZ CPACK_PACKAGE_FILE_NAME .tar.gz adds)
set(christmas_day_cpack_name_ZIP CPACK_PACKAGE_FILE_NAME .zip adds)
set(christmas_day_cpack_name_NSIS CPACK_PACKAGE_FILE_NAME .exe adds)

# The name of a file, as cpack's generator takes it in its naming variable:
# whole, or without the ending it adds; empty where the file does not have
# that generator's ending.
function(christmas_day_cpack_file_name out generator file)
  list(GET christmas_day_cpack_name_${generator} 1 ending)
  list(GET christmas_day_cpack_name_${generator} 2 how)
  string(LENGTH "${ending}" length)
  string(LENGTH "${file}" at)
  math(EXPR at "${at} - ${length}")
  set(name "")
  if(at GREATER 0)
    string(SUBSTRING "${file}" ${at} -1 file_ending)
    if(file_ending STREQUAL ending)
      set(name "${file}")
      if(how STREQUAL "adds")
        string(SUBSTRING "${file}" 0 ${at} name)
      endif()
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(christmas_day_rpm_release 1)

# The processors and the platforms, declared in packaging/platforms.json:
# the release's platforms here (christmas_day_platforms), and those only
# tested (christmas_day_tested_platforms), whose declarations the tests read
# (christmas_day_platform_declaration).
file(READ ${CMAKE_CURRENT_LIST_DIR}/platforms.json christmas_day_platforms_json)
set(christmas_day_tested_platforms "")
function(christmas_day_read_platforms)
  set(json "${christmas_day_platforms_json}")
  christmas_day_json_indices(indices "${json}" processors)
  foreach(at IN LISTS indices)
    string(JSON processor GET "${json}" processors ${at})
    string(JSON name GET "${processor}" name)
    string(JSON triplet GET "${processor}" triplet)
    string(JSON deb GET "${processor}" deb)
    christmas_day_processor(${name} TRIPLET "${triplet}" DEB ${deb})
  endforeach()
  christmas_day_json_indices(indices "${json}" platforms)
  set(tested "")
  foreach(at IN LISTS indices)
    string(JSON platform GET "${json}" platforms ${at})
    string(JSON name GET "${platform}" name)
    string(JSON release GET "${platform}" release)
    if(NOT release)
      list(APPEND tested ${name})
      continue()
    endif()
    christmas_day_json_arguments(arguments "${platform}"
      VALUES SYSTEM PROCESSOR PROGRAM TOOLCHAIN LISTS LAUNCHER TOOLS NEEDS)
    christmas_day_platform(${name} ${arguments})
  endforeach()
  # What the declarations set, for the file that includes this one.
  foreach(name IN LISTS christmas_day_processors)
    foreach(key TRIPLET DEB)
      set(christmas_day_processor_${name}_${key}
        "${christmas_day_processor_${name}_${key}}" PARENT_SCOPE)
    endforeach()
  endforeach()
  foreach(name IN LISTS christmas_day_platforms)
    foreach(key SYSTEM PROCESSOR PROGRAM TOOLCHAIN LAUNCHER TOOLS NEEDS)
      set(christmas_day_platform_${name}_${key}
        "${christmas_day_platform_${name}_${key}}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(christmas_day_processors ${christmas_day_processors} PARENT_SCOPE)
  set(christmas_day_platforms ${christmas_day_platforms} PARENT_SCOPE)
  set(christmas_day_tested_platforms ${tested} PARENT_SCOPE)
endfunction()
christmas_day_read_platforms()

# <out>: the declaration of the platform <name>, released or only tested, as
# packaging/platforms.json has it (JSON).
function(christmas_day_platform_declaration out name)
  christmas_day_json_find(platform "${christmas_day_platforms_json}" platforms
    name ${name} REQUIRED packaging/platforms.json)
  set(${out} "${platform}" PARENT_SCOPE)
endfunction()

# The formats, declared in packaging/formats.json.
function(christmas_day_read_formats)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/formats.json json)
  christmas_day_json_indices(indices "${json}" formats)
  foreach(at IN LISTS indices)
    string(JSON format GET "${json}" formats ${at})
    string(JSON name GET "${format}" name)
    christmas_day_json_arguments(arguments "${format}"
      VALUES SYSTEM GENERATOR COMPONENT SETUP SCRIPT FILE PUBLISHED NORMALISE
        SIGN
      LISTS FROM TOOLS CHECKS OPTIONS CUMULATIVE)
    christmas_day_format(${name} ${arguments})
  endforeach()
  # What the declarations set, for the file that includes this one.
  foreach(name IN LISTS christmas_day_formats)
    foreach(key SYSTEM GENERATOR COMPONENT SETUP SCRIPT FROM FILE PUBLISHED
        NORMALISE SIGN CUMULATIVE TOOLS CHECKS)
      set(christmas_day_format_${name}_${key}
        "${christmas_day_format_${name}_${key}}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(christmas_day_formats ${christmas_day_formats} PARENT_SCOPE)
endfunction()
christmas_day_read_formats()

# The platform a build tree is for: the one named when it is configured
# (CHRISTMAS_DAY_PLATFORM), else the one whose toolchain it is built with,
# else the native one (also for a toolchain that is no platform of the
# release, such as the tests' libc++ build).
function(christmas_day_this_platform out)
  set(platform native)
  if(CHRISTMAS_DAY_PLATFORM)
    set(platform ${CHRISTMAS_DAY_PLATFORM})
  elseif(CMAKE_TOOLCHAIN_FILE)
    get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} NAME)
    foreach(candidate IN LISTS christmas_day_platforms)
      if(christmas_day_platform_${candidate}_TOOLCHAIN STREQUAL toolchain)
        set(platform ${candidate})
      endif()
    endforeach()
  endif()
  if(NOT platform IN_LIST christmas_day_platforms)
    message(FATAL_ERROR "no platform ${platform} in packaging/platforms.json")
  endif()
  set(${out} ${platform} PARENT_SCOPE)
endfunction()

# The settings a platform's tree is configured with, as the release builds
# it (the release and the tests add their own): its platform and toolchain,
# optimised, its program self-contained.
function(christmas_day_platform_tree_options out platform)
  set(options -DCHRISTMAS_DAY_PLATFORM=${platform} -DCMAKE_BUILD_TYPE=Release
    -DCHRISTMAS_DAY_STATIC=ON)
  set(toolchain ${christmas_day_platform_${platform}_TOOLCHAIN})
  if(toolchain)
    set(file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../cmake/toolchains/${toolchain})
    cmake_path(NORMAL_PATH file)
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${file})
  endif()
  set(${out} ${options} PARENT_SCOPE)
endfunction()

# The processor this project's C++ compiler builds for, by the names above:
# the one its files carry. Asked of the compiler, which knows it also where
# CMake guesses from the machine it runs on (a 32-bit system on a 64-bit
# kernel, a cross compiler used as the native one); a processor with no name
# above is its GNU triplet's first field.
function(christmas_day_compiler_processor out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR triplet STREQUAL "")
    set(${out} ${CMAKE_SYSTEM_PROCESSOR} PARENT_SCOPE)
    return()
  endif()
  christmas_day_triplet_processor(processor ${triplet})
  set(${out} ${processor} PARENT_SCOPE)
endfunction()

# The processor a GNU triplet builds for, by the names above; one with no
# name above is the triplet's first field.
function(christmas_day_triplet_processor out triplet)
  string(REGEX REPLACE "-.*" "" processor "${triplet}")
  foreach(name IN LISTS christmas_day_processors)
    if(triplet MATCHES "${christmas_day_processor_${name}_TRIPLET}")
      set(processor ${name})
      break()
    endif()
  endforeach()
  set(${out} ${processor} PARENT_SCOPE)
endfunction()

# The names of the platforms or of the formats (kind: platform, format)
# whose <key> is <value>, in the order declared.
function(christmas_day_select out kind key value)
  set(found "")
  foreach(name IN LISTS christmas_day_${kind}s)
    if("${christmas_day_${kind}_${name}_${key}}" STREQUAL "${value}")
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What runs a platform's programs on this machine, found: nothing where they
# run by themselves; empty where the launcher is not installed.
function(christmas_day_platform_launcher out platform)
  set(compiler "")
  if(christmas_day_platform_${platform}_TOOLS)
    list(GET christmas_day_platform_${platform}_TOOLS 0 compiler)
  endif()
  christmas_day_launcher(launcher "${christmas_day_platform_${platform}_LAUNCHER}"
    "${compiler}")
  set(${out} ${launcher} PARENT_SCOPE)
endfunction()

# The same, found for a launcher as declared (<program>=<package>, then its
# arguments), whose @RUNTIME@ is the runtime of <compiler>
# (<program>=<package>).
function(christmas_day_launcher out launcher compiler)
  if(NOT launcher)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(POP_FRONT launcher need)
  if(NOT "@RUNTIME@" IN_LIST launcher)
    set(compiler "")
  endif()
  christmas_day_missing_programs(missing ${need} ${compiler})
  if(compiler AND NOT missing)
    string(REGEX REPLACE "=.*" "" compiler "${compiler}")
    christmas_day_compiler_runtime(runtime ${christmas_day_tool_${compiler}})
    list(TRANSFORM launcher REPLACE "@RUNTIME@" "${runtime}")
  endif()
  string(REGEX REPLACE "=.*" "" program "${need}")
  if(missing)
    set(${out} "" PARENT_SCOPE)
  elseif(IS_ABSOLUTE ${program})
    set(${out} ${program} ${launcher} PARENT_SCOPE)
  else()
    set(${out} ${christmas_day_tool_${program}} ${launcher} PARENT_SCOPE)
  endif()
endfunction()

# Where the release is published, unless its maker sets another address
# (CHRISTMAS_DAY_DOWNLOAD_URL): the project's site.
function(christmas_day_download_url_default out)
  set(${out} "${PROJECT_HOMEPAGE_URL}/download" PARENT_SCOPE)
endfunction()

# The name of a format's file for a version and a processor; empty where it
# cannot be named (a .deb, for a processor with no Debian name here).
function(christmas_day_file_name out format version processor)
  set(VERSION ${version})
  set(PROCESSOR ${processor})
  set(DEB_ARCH "${christmas_day_processor_${processor}_DEB}")
  set(RPM_RELEASE ${christmas_day_rpm_release})
  set(file "")
  if(NOT christmas_day_format_${format}_FILE MATCHES "@DEB_ARCH@" OR DEB_ARCH)
    string(CONFIGURE "${christmas_day_format_${format}_FILE}" file @ONLY)
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

# The names of a format's files in the release of a version: one for each
# platform whose tree makes it, in the order declared, or its one name where
# no tree does (the source's formats, the release's own). A name that
# cannot be made stops it: the release has every file it declares.
function(christmas_day_release_names out format version)
  christmas_day_select(platforms platform SYSTEM
    ${christmas_day_format_${format}_SYSTEM})
  set(processors "")
  foreach(platform IN LISTS platforms)
    list(APPEND processors ${christmas_day_platform_${platform}_PROCESSOR})
  endforeach()
  if(NOT platforms)
    set(processors "-")
  endif()
  set(names "")
  foreach(processor IN LISTS processors)
    if(processor STREQUAL "-")
      set(processor "")
    endif()
    christmas_day_file_name(name ${format} "${version}" "${processor}")
    if(name STREQUAL "")
      message(FATAL_ERROR "packaging/formats.json: the format ${format} "
        "cannot name its file for ${processor}: add the processor's names")
    endif()
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The address of a format's file (or, for the release's own formats, of the
# folder that holds what it makes), as the release of a version is published
# at <download url>.
function(christmas_day_format_url out format version download_url)
  set(folder "${christmas_day_format_${format}_PUBLISHED}")
  if(folder STREQUAL "none")
    message(FATAL_ERROR "the format ${format} is not published at the "
      "release's address")
  endif()
  string(REPLACE "@VERSION@" "${version}" folder "${folder}")
  set(url "${download_url}/${folder}")
  if(NOT christmas_day_format_${format}_SYSTEM STREQUAL "release")
    christmas_day_release_names(name ${format} "${version}")
    list(LENGTH name count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "the format ${format} has ${count} files in a "
        "release: which one's address?")
    endif()
    string(APPEND url "/${name}")
  endif()
  set(${out} "${url}" PARENT_SCOPE)
endfunction()

# The files and folders of the release of a version: every format's (in the
# order declared), each name once, or the release stops here. The release
# gathers them in one folder, beside its SHA256SUMS and SHA256SUMS.asc and
# its bill of materials (release/bill.cmake).
function(christmas_day_check_release_names version)
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/release/bill.cmake)
  christmas_day_bill_name(bill ${version})
  set(names SHA256SUMS SHA256SUMS.asc ${bill})
  foreach(format IN LISTS christmas_day_formats)
    christmas_day_release_names(files ${format} "${version}")
    foreach(name IN LISTS files)
      if(name IN_LIST names)
        message(FATAL_ERROR "packaging/formats.json: the release would have "
          "two files or folders named ${name} (the format ${format})")
      endif()
      list(APPEND names ${name})
    endforeach()
  endforeach()
endfunction()

# What a release needs that this machine lacks, each as
# "<tool>: apt-get install <package>" (or how to get the file, or the
# machine): a machine of the native platform's processor, which
# <processor> (this one's) must be, and every platform's and every format's
# tools.
function(christmas_day_release_missing out processor)
  set(lacking "")
  set(release_processor ${christmas_day_platform_native_PROCESSOR})
  if(NOT processor STREQUAL release_processor)
    list(APPEND lacking "a machine that builds for ${release_processor}: \
the release builds its native platform on the machine it is made on, and \
cross-builds the others (packaging/platforms.json); this one builds for \
${processor}")
  endif()
  christmas_day_release_tools(needs)
  christmas_day_missing_programs(programs ${needs})
  list(TRANSFORM programs REPLACE "=" ": apt-get install ")
  list(APPEND lacking ${programs})
  foreach(platform IN LISTS christmas_day_platforms)
    christmas_day_platform_files_missing(files ${platform})
    list(APPEND lacking ${files})
  endforeach()
  set(${out} "${lacking}" PARENT_SCOPE)
endfunction()

# The programs the release runs beyond CMake and g++, every platform's and
# format's, each as <program>=<package>, once.
function(christmas_day_release_tools out)
  set(needs "")
  foreach(platform IN LISTS christmas_day_platforms)
    list(APPEND needs ${christmas_day_platform_${platform}_TOOLS})
  endforeach()
  foreach(format IN LISTS christmas_day_formats)
    list(APPEND needs ${christmas_day_format_${format}_TOOLS})
  endforeach()
  list(REMOVE_DUPLICATES needs)
  set(${out} ${needs} PARENT_SCOPE)
endfunction()

# The files a platform's build needs that this machine lacks, each as
# "<file>: <how to get it>".
function(christmas_day_platform_files_missing out platform)
  christmas_day_files_missing(lacking ${christmas_day_platform_${platform}_NEEDS})
  set(${out} "${lacking}" PARENT_SCOPE)
endfunction()

# Of files needed as <file>=<how to get it>, those this machine lacks, each as
# "<file>: <how to get it>".
function(christmas_day_files_missing out)
  set(lacking "")
  foreach(need IN LISTS ARGN)
    string(FIND "${need}" "=" at)
    string(SUBSTRING "${need}" 0 ${at} file)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${need}" ${at} -1 how)
    if(NOT EXISTS ${file})
      list(APPEND lacking "${file}: ${how}")
    endif()
  endforeach()
  set(${out} "${lacking}" PARENT_SCOPE)
endfunction()

# christmas_day_release_c_library(<reason> <folder>): the C library the
# release's static Linux programs link, with its source, fetched into
# <folder> for the processors of every Linux platform
# (cmake/c_library.cmake), unless it is there; <reason> is empty once it is,
# else says why it could not be had.
function(christmas_day_release_c_library reason folder)
  christmas_day_select(platforms platform SYSTEM linux)
  set(architectures "")
  foreach(platform IN LISTS platforms)
    set(processor ${christmas_day_platform_${platform}_PROCESSOR})
    list(APPEND architectures ${christmas_day_processor_${processor}_DEB})
  endforeach()
  christmas_day_c_library(why FOLDER ${folder} ARCHITECTURES ${architectures})
  set(${reason} "${why}" PARENT_SCOPE)
endfunction()
