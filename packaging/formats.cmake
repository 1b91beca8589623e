# The release, declared once: the platforms it is built for and the formats
# it is published in. Everything that makes, gathers or checks a package
# reads it from here:
#   - packaging/Packaging.cmake makes the formats of its own build tree, with
#     cpack's options for each (packaging/cpack/options.cmake.in) and the
#     step that makes each reproducible (packaging/cpack/after_packing.cmake);
#   - the release (packaging/release/dist.cmake) builds every platform,
#     needs every format's and platform's tools, and gathers exactly the
#     declared files into the release and SHA256SUMS;
#   - the tests run each format's checks (tests/packages and the folders
#     that define the checks), and fail to configure if one is not defined.
# A format this file cannot serve (a generator with no naming rule here, a
# normalising step that does not exist, no checks) fails at configure time.
# Included at configure time.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/tools.cmake)

# christmas_day_platform(<name> SYSTEM <system> PROCESSOR <processor>
#   [TOOLCHAIN <file in cmake/toolchains>] [TOOLS <program>=<package>...]
#   [NEEDS <file>=<how to get it>...])
# A build tree of the release: the system its formats are made for (linux,
# windows, web), the processor its file names carry, and what the build needs
# beyond CMake and g++ (programs, and files such as another architecture's
# runtime).
set(christmas_day_platforms "")
function(christmas_day_platform name)
  cmake_parse_arguments(P "" "SYSTEM;PROCESSOR;TOOLCHAIN" "TOOLS;NEEDS" ${ARGN})
  foreach(key SYSTEM PROCESSOR TOOLCHAIN TOOLS NEEDS)
    set(christmas_day_platform_${name}_${key} "${P_${key}}" PARENT_SCOPE)
  endforeach()
  set(christmas_day_platforms ${christmas_day_platforms} ${name} PARENT_SCOPE)
endfunction()

# christmas_day_format(<name> SYSTEM <system> (GENERATOR <cpack generator>
#   COMPONENT <install component> [SETUP <file>] | SCRIPT <file>)
#   FILE <file name> [NORMALISE <step>] SIGN <how>
#   [TOOLS <program>=<package>...] CHECKS <check>...)
# A file of the release:
#   SYSTEM     the platforms whose trees make it (linux, windows, web), or
#              `source` for the one made from the source itself;
#   GENERATOR  the cpack generator that packs it, from the install COMPONENT;
#              SETUP, a file of packaging/ included at configure time where
#              the format is made (its install rules and cpack settings);
#   SCRIPT     or the `cmake -P` script of packaging/ that makes it;
#   FILE       its name: @VERSION@, @PROCESSOR@ and @DEB_ARCH@ (Debian's
#              name for the processor) are filled in;
#   NORMALISE  for a generator, how its bytes are made the same on every
#              machine after cpack (packaging/cpack/after_packing.cmake):
#              deb, tar, zip, or none where the tool that packs it is
#              reproducible as it stands (a SCRIPT makes its file so itself);
#   SIGN       what a signed release signs in it (release/gather.cmake):
#              none (SHA256SUMS, which is signed, covers it), rpm (rpm's own
#              signature), authenticode-contents (packed again with its
#              Windows programs signed), authenticode (that, and the file
#              itself, a Windows program, signed);
#   TOOLS      the programs that make it, beyond its platform's;
#   CHECKS     the tests' checks of it (see tests/packages/CMakeLists.txt).
set(christmas_day_formats "")
set(christmas_day_normalise_steps deb tar zip none)
set(christmas_day_signatures none rpm authenticode-contents authenticode)
function(christmas_day_format name)
  cmake_parse_arguments(F "" "SYSTEM;GENERATOR;COMPONENT;SETUP;SCRIPT;FILE;NORMALISE;SIGN"
    "TOOLS;CHECKS" ${ARGN})
  set(where "packaging/formats.cmake: the format ${name}")
  if(NOT F_SYSTEM OR NOT F_FILE OR NOT F_CHECKS)
    message(FATAL_ERROR "${where} needs a SYSTEM, a FILE and CHECKS")
  endif()
  if(NOT F_SIGN IN_LIST christmas_day_signatures)
    message(FATAL_ERROR "${where}: SIGN is one of "
      "${christmas_day_signatures}, not '${F_SIGN}'")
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
  foreach(key SYSTEM GENERATOR COMPONENT SETUP SCRIPT FILE NORMALISE SIGN TOOLS
      CHECKS)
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

christmas_day_platform(native SYSTEM linux PROCESSOR ${CMAKE_HOST_SYSTEM_PROCESSOR}
  TOOLS rsvg-convert=librsvg2-bin)
christmas_day_platform(arm64 SYSTEM linux PROCESSOR aarch64
  TOOLCHAIN aarch64-linux-gnu.cmake
  TOOLS aarch64-linux-gnu-g++=g++-aarch64-linux-gnu rsvg-convert=librsvg2-bin
  # The arm64 .deb's dependencies are read from Debian's arm64 runtime.
  NEEDS "/usr/lib/aarch64-linux-gnu/libstdc++.so.6=dpkg --add-architecture \
arm64 && apt-get update && apt-get install libstdc++6:arm64")
christmas_day_platform(windows SYSTEM windows PROCESSOR x86_64
  TOOLCHAIN mingw-w64-x86_64.cmake
  TOOLS x86_64-w64-mingw32-g++=g++-mingw-w64-x86-64 rsvg-convert=librsvg2-bin
    icotool=icoutils)
christmas_day_platform(web SYSTEM web PROCESSOR wasm32
  TOOLCHAIN emscripten.cmake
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

# The formats of one system, in the order declared.
function(christmas_day_formats_of system out)
  set(found "")
  foreach(format IN LISTS christmas_day_formats)
    if(christmas_day_format_${format}_SYSTEM STREQUAL system)
      list(APPEND found ${format})
    endif()
  endforeach()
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
