# The release, declared once: the platforms it is built for and the formats
# it is published in. Everything that makes, gathers or checks a package
# reads it from here:
#   - a build tree knows its platform from here (christmas_day_this_platform,
#     read by the top-level CMakeLists): its system, processor and program;
#   - packaging/Packaging.cmake makes the formats of its own build tree, with
#     cpack's options for each (packaging/cpack/options.cmake.in) and the
#     step that makes each reproducible (packaging/cpack/after_packing.cmake);
#   - the release (packaging/release/dist.cmake) builds every platform,
#     needs every format's and platform's tools, makes every format and
#     gathers exactly the declared files and folders into the release, with
#     SHA256SUMS (packaging/release/gather.cmake);
#   - the next release's repositories are made from the published ones
#     (packaging/release/next_repositories.cmake);
#   - the tests run each format's checks (the folders of tests/ that define
#     them), and fail to configure if one is not defined.
# A format this file cannot serve (a generator with no naming rule here, a
# normalising step or script that does not exist, a name that another file of
# the release has, no checks) fails at configure time.
# Included at configure time (also by the toolchain files, for their
# platform's facts).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/tools.cmake)

# christmas_day_platform(<name> SYSTEM <system> PROCESSOR <processor>
#   PROGRAM <file> [TOOLCHAIN <file in cmake/toolchains>] [SYSROOT <folder>]
#   [LAUNCHER <program>=<package> [<argument>...]]
#   [TOOLS <program>=<package>...] [NEEDS <file>=<how to get it>...])
# A build tree of the release:
#   SYSTEM     the system its formats are made for (linux, windows, web);
#   PROCESSOR  the processor its file names carry;
#   PROGRAM    the program's file in its tree;
#   TOOLCHAIN  how it is built, where not natively;
#   SYSROOT    where the cross compiler finds the platform's libraries, and
#              the platform's programs theirs when they run here;
#   LAUNCHER   what runs its programs on this machine, where they do not run
#              by themselves (@SYSROOT@ is its SYSROOT);
#   TOOLS, NEEDS  what the build needs beyond CMake and g++ (programs, and
#              files such as another architecture's runtime).
set(christmas_day_platforms "")
function(christmas_day_platform name)
  cmake_parse_arguments(P "" "SYSTEM;PROCESSOR;PROGRAM;TOOLCHAIN;SYSROOT"
    "LAUNCHER;TOOLS;NEEDS" ${ARGN})
  if(NOT P_SYSTEM OR NOT P_PROCESSOR OR NOT P_PROGRAM)
    message(FATAL_ERROR "packaging/formats.cmake: the platform ${name} needs "
      "a SYSTEM, a PROCESSOR and a PROGRAM")
  endif()
  foreach(key SYSTEM PROCESSOR PROGRAM TOOLCHAIN SYSROOT LAUNCHER TOOLS NEEDS)
    set(christmas_day_platform_${name}_${key} "${P_${key}}" PARENT_SCOPE)
  endforeach()
  set(christmas_day_platforms ${christmas_day_platforms} ${name} PARENT_SCOPE)
endfunction()

# christmas_day_format(<name> SYSTEM <system> (GENERATOR <cpack generator>
#   COMPONENT <install component> [SETUP <file>] | SCRIPT <file>)
#   [FROM <format>...] FILE <name> [NORMALISE <step>] SIGN <how> [CUMULATIVE]
#   [TOOLS <program>=<package>...] CHECKS <check>...)
# A file or folder of the release:
#   SYSTEM     the platforms whose trees make it (linux, windows, web);
#              `source` for what is made from the source itself; `release`
#              for what is made from other formats' files, once the release
#              has them all, signed;
#   GENERATOR  the cpack generator that packs it, from the install COMPONENT;
#              SETUP, a file of packaging/ included at configure time where
#              the format is made (its install rules and cpack settings);
#   SCRIPT     or the `cmake -P` script of packaging/ that makes it, as
#                cmake -DOUT=<its file or folder> -DVERSION=<version>
#                  -DDOWNLOAD_URL=<the release's address> -DSOURCE=<source>
#                  -DHOMEPAGE=<the project's site>
#                  [-DTREE=<the platform's build tree>]
#                  [-DFILES=<the release's files it is made from>]
#                  [-DUNSIGNED=ON] -P <script>
#              (TREE for a platform's format, after cpack has packed the
#              tree's; FILES for a release's, in the order of FROM, then of
#              the platforms; UNSIGNED where its SIGN is index and the
#              release is made without the OpenPGP key);
#   FROM       for the release's own formats: the formats it is made from;
#   FILE       its name: @VERSION@, @PROCESSOR@ and @DEB_ARCH@ (Debian's
#              name for the processor) are filled in; no two files or
#              folders of the release have the same name;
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
    "SYSTEM;GENERATOR;COMPONENT;SETUP;SCRIPT;FILE;NORMALISE;SIGN"
    "FROM;TOOLS;CHECKS" ${ARGN})
  set(where "packaging/formats.cmake: the format ${name}")
  if(NOT F_SYSTEM OR NOT F_FILE OR NOT F_CHECKS)
    message(FATAL_ERROR "${where} needs a SYSTEM, a FILE and CHECKS")
  endif()
  if(NOT F_SIGN IN_LIST christmas_day_signatures)
    message(FATAL_ERROR "${where}: SIGN is one of "
      "${christmas_day_signatures}, not '${F_SIGN}'")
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
  if(F_SIGN STREQUAL "index" AND NOT F_SCRIPT)
    message(FATAL_ERROR "${where}: only a SCRIPT signs indexes")
  endif()
  if(F_SCRIPT AND NOT EXISTS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${F_SCRIPT})
    message(FATAL_ERROR "${where}: no script packaging/${F_SCRIPT}")
  endif()
  if(F_GENERATOR)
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
  elseif(NOT F_SCRIPT)
    message(FATAL_ERROR "${where} is made by a GENERATOR or a SCRIPT")
  endif()
  foreach(format IN LISTS christmas_day_formats)
    if(christmas_day_format_${format}_SYSTEM STREQUAL F_SYSTEM AND F_GENERATOR
        AND christmas_day_format_${format}_GENERATOR STREQUAL F_GENERATOR)
      message(FATAL_ERROR "${where}: ${format} is already made by "
        "${F_GENERATOR} on ${F_SYSTEM}")
    endif()
  endforeach()
  foreach(key SYSTEM GENERATOR COMPONENT SETUP SCRIPT FROM FILE NORMALISE SIGN
      CUMULATIVE TOOLS CHECKS)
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

# Debian's names for processors.
set(christmas_day_deb_arch_x86_64 amd64)
set(christmas_day_deb_arch_aarch64 arm64)
set(christmas_day_rpm_release 1)

# This machine's processor, also where CMake has not told it (a script, a
# toolchain file).
cmake_host_system_information(RESULT christmas_day_host_processor
  QUERY OS_PLATFORM)
christmas_day_platform(native SYSTEM linux PROCESSOR ${christmas_day_host_processor}
  PROGRAM christmas_day
  TOOLS rsvg-convert=librsvg2-bin)
christmas_day_platform(arm64 SYSTEM linux PROCESSOR aarch64
  PROGRAM christmas_day TOOLCHAIN aarch64-linux-gnu.cmake
  # Debian's cross toolchain's; its C and C++ runtime for qemu-user.
  SYSROOT /usr/aarch64-linux-gnu
  LAUNCHER qemu-aarch64=qemu-user -L @SYSROOT@
  TOOLS aarch64-linux-gnu-g++=g++-aarch64-linux-gnu rsvg-convert=librsvg2-bin
  # The arm64 .deb's dependencies are read from Debian's arm64 runtime.
  NEEDS "/usr/lib/aarch64-linux-gnu/libstdc++.so.6=dpkg --add-architecture \
arm64 && apt-get update && apt-get install libstdc++6:arm64")
christmas_day_platform(windows SYSTEM windows PROCESSOR x86_64
  PROGRAM christmas_day.exe TOOLCHAIN mingw-w64-x86_64.cmake
  # Debian's Wine keeps it beside its server, outside the PATH.
  LAUNCHER /usr/lib/wine/wine64=wine64
  TOOLS x86_64-w64-mingw32-g++=g++-mingw-w64-x86-64 rsvg-convert=librsvg2-bin
    icotool=icoutils)
christmas_day_platform(web SYSTEM web PROCESSOR wasm32
  PROGRAM christmas_day.js TOOLCHAIN emscripten.cmake
  LAUNCHER node=nodejs
  TOOLS em++=emscripten npm=npm rsvg-convert=librsvg2-bin)

christmas_day_format(deb SYSTEM linux
  GENERATOR DEB COMPONENT deb SETUP debian/debian.cmake
  FILE "christmas-day_@VERSION@_@DEB_ARCH@.deb" NORMALISE deb
  TOOLS dpkg-shlibdeps=dpkg-dev dpkg-deb=dpkg dpkg-parsechangelog=dpkg-dev
  SIGN none
  CHECKS deb lintian)
christmas_day_format(rpm SYSTEM linux
  GENERATOR RPM COMPONENT rpm SETUP rpm/rpm.cmake
  FILE "christmas_day-@VERSION@-${christmas_day_rpm_release}.@PROCESSOR@.rpm"
  NORMALISE none
  TOOLS rpmbuild=rpm dpkg-parsechangelog=dpkg-dev
  SIGN rpm
  CHECKS rpm rpmlint)
christmas_day_format(linux-tgz SYSTEM linux
  GENERATOR TGZ COMPONENT standalone
  FILE "christmas_day-@VERSION@-linux-@PROCESSOR@.tar.gz" NORMALISE tar
  TOOLS tar=tar gzip=gzip
  SIGN none
  CHECKS tgz)
christmas_day_format(windows-installer SYSTEM windows
  GENERATOR NSIS COMPONENT standalone SETUP windows/nsis.cmake
  FILE "christmas_day-@VERSION@-win64.exe" NORMALISE none
  TOOLS makensis=nsis convert-im6.q16=imagemagick
  SIGN authenticode
  CHECKS installer)
christmas_day_format(windows-zip SYSTEM windows
  GENERATOR ZIP COMPONENT standalone
  FILE "christmas_day-@VERSION@-win64.zip" NORMALISE zip
  TOOLS strip-nondeterminism=strip-nondeterminism
  SIGN authenticode-contents
  CHECKS zip)
christmas_day_format(web-zip SYSTEM web
  GENERATOR ZIP COMPONENT standalone
  FILE "christmas_day-@VERSION@-web.zip" NORMALISE zip
  TOOLS strip-nondeterminism=strip-nondeterminism
  SIGN none
  CHECKS page_zip)
christmas_day_format(source SYSTEM source
  SCRIPT release/source_archive.cmake
  FILE "christmas_day-@VERSION@.tar.gz"
  TOOLS tar=tar gzip=gzip
  SIGN none
  CHECKS source)
# Files of their own, so that package managers' manifests can give their
# addresses.
christmas_day_format(licence SYSTEM source
  SCRIPT release/licence.cmake
  FILE "LICENSE"
  SIGN none
  CHECKS licence)
christmas_day_format(release-notes SYSTEM source
  SCRIPT release/release_notes.cmake
  FILE "christmas_day-@VERSION@-notes.txt"
  TOOLS dpkg-parsechangelog=dpkg-dev
  SIGN none
  CHECKS notes)
# The package managers' repositories, which a user adds once and then
# updates from with the rest of the system.
christmas_day_format(apt-repository SYSTEM release
  SCRIPT apt/apt_repository.cmake FROM deb
  FILE "apt" SIGN index CUMULATIVE
  TOOLS apt-ftparchive=apt-utils dpkg-deb=dpkg gpg=gnupg gpgv=gpgv sqv=sqv
    gzip=gzip xz=xz-utils
  CHECKS apt)
christmas_day_format(dnf-repository SYSTEM release
  SCRIPT dnf/dnf_repository.cmake FROM rpm
  FILE "dnf" SIGN index CUMULATIVE
  TOOLS createrepo_c=createrepo-c gpg=gnupg sqv=sqv
  CHECKS dnf)
# Windows' package managers' manifests: winget's, proposed to its community
# repository at each release; Scoop's, published at one address.
christmas_day_format(winget-manifests SYSTEM release
  SCRIPT winget/winget_manifests.cmake FROM windows-installer windows-zip
  FILE "winget" SIGN none
  CHECKS winget)
christmas_day_format(scoop-manifest SYSTEM release
  SCRIPT scoop/scoop_manifest.cmake FROM windows-zip
  FILE "scoop" SIGN none
  CHECKS scoop)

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
    message(FATAL_ERROR "no platform ${platform} in packaging/formats.cmake")
  endif()
  set(${out} ${platform} PARENT_SCOPE)
endfunction()

# The platforms or the formats (kind: platform, format) of one system, in
# the order declared.
function(christmas_day_of_system kind system out)
  set(found "")
  foreach(name IN LISTS christmas_day_${kind}s)
    if(christmas_day_${kind}_${name}_SYSTEM STREQUAL system)
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The platforms whose trees make a system's formats.
function(christmas_day_platforms_of system out)
  christmas_day_of_system(platform ${system} found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What runs a platform's programs on this machine, found: nothing where they
# run by themselves; empty where the launcher is not installed.
function(christmas_day_platform_launcher out platform)
  set(launcher ${christmas_day_platform_${platform}_LAUNCHER})
  if(NOT launcher)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(POP_FRONT launcher need)
  list(TRANSFORM launcher REPLACE "@SYSROOT@"
    "${christmas_day_platform_${platform}_SYSROOT}")
  christmas_day_missing_programs(missing ${need})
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
# (CHRISTMAS_DAY_DOWNLOAD_URL): the project's site. Each release's files are
# under <address>/<version>/, and its cumulative folders (the repositories)
# under <address>/<folder>/.
function(christmas_day_download_url_default out)
  set(${out} "${PROJECT_HOMEPAGE_URL}/download" PARENT_SCOPE)
endfunction()

# The formats of one system, in the order declared.
function(christmas_day_formats_of system out)
  christmas_day_of_system(format ${system} found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A format's file name, for a version and a processor.
function(christmas_day_format_file out format version processor)
  set(VERSION ${version})
  set(PROCESSOR ${processor})
  set(DEB_ARCH "${christmas_day_deb_arch_${processor}}")
  if(christmas_day_format_${format}_FILE MATCHES "@DEB_ARCH@" AND NOT DEB_ARCH)
    message(FATAL_ERROR "no Debian name for the processor ${processor}: add "
      "christmas_day_deb_arch_${processor} to packaging/formats.cmake")
  endif()
  string(CONFIGURE "${christmas_day_format_${format}_FILE}" file @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# The names of a format's files in the release of a version: one for each
# platform whose tree makes it, in the order declared, or its one name where
# no tree does (the source's formats, the release's own).
function(christmas_day_format_files out format version)
  christmas_day_platforms_of(${christmas_day_format_${format}_SYSTEM} platforms)
  set(names "")
  if(NOT platforms)
    christmas_day_format_file(names ${format} ${version} "")
  endif()
  foreach(platform IN LISTS platforms)
    christmas_day_format_file(name ${format} ${version}
      ${christmas_day_platform_${platform}_PROCESSOR})
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# What a release needs that this machine lacks, each as
# "<tool>: apt-get install <package>" (or how to get the file): every
# platform's and every format's tools.
function(christmas_day_release_missing out)
  set(needs "")
  foreach(platform IN LISTS christmas_day_platforms)
    list(APPEND needs ${christmas_day_platform_${platform}_TOOLS})
  endforeach()
  foreach(format IN LISTS christmas_day_formats)
    list(APPEND needs ${christmas_day_format_${format}_TOOLS})
  endforeach()
  list(REMOVE_DUPLICATES needs)
  christmas_day_missing_programs(lacking ${needs})
  list(TRANSFORM lacking REPLACE "=" ": apt-get install ")
  foreach(platform IN LISTS christmas_day_platforms)
    christmas_day_platform_files_missing(files ${platform})
    list(APPEND lacking ${files})
  endforeach()
  set(${out} "${lacking}" PARENT_SCOPE)
endfunction()

# The files a platform's build needs that this machine lacks, each as
# "<file>: <how to get it>".
function(christmas_day_platform_files_missing out platform)
  set(lacking "")
  foreach(need IN LISTS christmas_day_platform_${platform}_NEEDS)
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

# Every file and folder of the release has a name of its own: the release
# gathers them in one folder.
block()
  set(names "")
  foreach(format IN LISTS christmas_day_formats)
    christmas_day_format_files(files ${format} "@VERSION@")
    foreach(name IN LISTS files)
      if(name IN_LIST names OR name STREQUAL "SHA256SUMS"
          OR name STREQUAL "SHA256SUMS.asc")
        message(FATAL_ERROR "packaging/formats.cmake: the release would have "
          "two files or folders named ${name} (the format ${format})")
      endif()
      list(APPEND names ${name})
    endforeach()
  endforeach()
endblock()
