# What of others' is built into the release's files, declared once: each
# component, what finds it on the build machine, its licence, and the formats
# (packaging/formats.cmake) whose files carry it. Read by
# packaging/notices/notices.cmake, which writes each tree's
# THIRD_PARTY_NOTICES.txt from it, and through those by the release's bill
# of materials. Nothing here is a version: each is read off what the build
# used, the build machine's package database or the page's
# package-lock.json. Included at configure time and by that script.
include_guard(GLOBAL)

# christmas_day_component(<id> NAME <name> LICENCE <SPDX expression>
#   (LINKED <library file>... | PROGRAM <program> | NPM <npm package>)
#   [TEXTS <file>...] [MODIFIED <how>] IN <format>... [ONLY_IN <format>...])
#   NAME      how the notices name it;
#   LICENCE   its licence, as an SPDX expression;
#   LINKED    the libraries of it the program is linked with, as the tree's
#             compiler finds them (-print-file-name): the Debian package that
#             holds the first is the component, its version and its source;
#   PROGRAM   or the Debian package of the program that builds it in (a
#             compiler that brings its own runtime, an installer's maker);
#   NPM       or the npm package, as the page's package-lock.json pins it;
#   TEXTS     licence texts beyond the package's own copyright file (or the
#             npm package's LICENSE), which refers to them;
#   MODIFIED  how the build changes it, where it ships changed;
#   IN        the formats whose files have it built in: only where the
#             program is linked in full (the release's trees), not a
#             distribution's build linked to the system's libraries;
#   ONLY_IN   of those, the files that hold it when not all of the tree's
#             formats do (the installer's own code, not in the zip).
set(christmas_day_components "")
function(christmas_day_component id)
  cmake_parse_arguments(C "" "NAME;LICENCE;PROGRAM;NPM;MODIFIED"
    "LINKED;TEXTS;IN;ONLY_IN" ${ARGN})
  set(where "packaging/components.cmake: the component ${id}")
  if(NOT C_NAME OR NOT C_LICENCE OR NOT C_IN)
    message(FATAL_ERROR "${where} needs a NAME, a LICENCE and IN")
  endif()
  if(NOT C_LINKED AND NOT C_PROGRAM AND NOT C_NPM)
    message(FATAL_ERROR "${where} is found by LINKED, PROGRAM or NPM")
  endif()
  set(keys NAME LICENCE LINKED PROGRAM NPM TEXTS MODIFIED IN ONLY_IN)
  foreach(key IN LISTS keys)
    set(christmas_day_component_${id}_${key} "${C_${key}}" PARENT_SCOPE)
  endforeach()
  set(christmas_day_components ${christmas_day_components} ${id} PARENT_SCOPE)
endfunction()

# The Linux archives' program, linked statically.
christmas_day_component(glibc NAME "GNU C Library (glibc)"
  LICENCE "LGPL-2.1-or-later"
  LINKED libc.a
  TEXTS /usr/share/common-licenses/LGPL-2.1
  IN linux-tgz)
christmas_day_component(gcc-runtime
  NAME "GCC's runtime libraries (libstdc++, libgcc)"
  LICENCE "GPL-3.0-or-later WITH GCC-exception-3.1"
  LINKED libstdc++.a
  TEXTS /usr/share/common-licenses/GPL-3
  IN linux-tgz windows-zip windows-installer)
# The Windows program, linked statically, and its installer.
christmas_day_component(mingw-w64 NAME "MinGW-w64 runtime (with gdtoa)"
  LICENCE "ZPL-2.1 AND MIT AND BSD-3-Clause AND LicenseRef-Lucent"
  LINKED libmingwex.a
  IN windows-zip windows-installer)
christmas_day_component(nsis NAME "NSIS installer stub"
  LICENCE "Zlib AND CPL-1.0 AND bzip2-1.0.6"
  PROGRAM makensis
  IN windows-installer ONLY_IN windows-installer)
# The page: the code Emscripten compiles in, and the terminal.
christmas_day_component(emscripten
  NAME "Emscripten's runtime, with its C library (musl) and libc++"
  LICENCE "(MIT OR NCSA) AND MIT AND Apache-2.0 WITH LLVM-exception"
  PROGRAM em++
  TEXTS /usr/share/common-licenses/Apache-2.0
  IN web-zip)
christmas_day_component(xterm NAME "xterm.js" LICENCE MIT
  NPM @xterm/xterm
  TEXTS ${CMAKE_CURRENT_LIST_DIR}/notices/xterm-microsoft.txt
  IN web-zip)
christmas_day_component(xterm-pty NAME "xterm-pty" LICENCE MIT
  NPM xterm-pty
  MODIFIED "at build time, by packaging/web/patch_xterm_pty.cmake in \
christmas_day's source archive (a long line copied a character at a time, \
and the line being typed kept to 4095 characters)"
  IN web-zip)

# The components a format's files carry, in the order declared.
function(christmas_day_format_components out format)
  set(found "")
  foreach(id IN LISTS christmas_day_components)
    if(format IN_LIST christmas_day_component_${id}_IN)
      list(APPEND found ${id})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The components of a system's files (linux, windows, web): those IN any of
# the formats its trees make, in the order declared.
function(christmas_day_system_components out system)
  christmas_day_select(formats format SYSTEM ${system})
  set(found "")
  foreach(id IN LISTS christmas_day_components)
    foreach(format IN LISTS christmas_day_component_${id}_IN)
      if(format IN_LIST formats)
        list(APPEND found ${id})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# christmas_day_notices_file(<file>): this tree's notices, written to <file>
# at every build (a package upgraded on the build machine is a new version),
# and the facts the release's bill of materials reads, beside it in the tree
# (third_party_components.tsv). Configure time, where the tree links the
# program in full; the target is christmas_day_notices.
function(christmas_day_notices_file file)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/notices/notices.cmake)
  set(facts ${CMAKE_BINARY_DIR}/third_party_components.tsv)
  list(JOIN CHRISTMAS_DAY_STATIC_LINK_OPTIONS " " link_options)
  set(arguments -DSYSTEM=${christmas_day_system}
    -DCOMPILER=${CMAKE_CXX_COMPILER} "-DLINK_OPTIONS=${link_options}"
    -DC_LIBRARY=${CHRISTMAS_DAY_C_LIBRARY}
    -DOUT=${file} -DFACTS=${facts})
  if(christmas_day_system STREQUAL "web")
    list(APPEND arguments -DLOCK=${web_source}/package-lock.json
      -DNODE_MODULES=${christmas_day_node_modules})
  endif()
  add_custom_target(christmas_day_notices ALL
    COMMAND ${CMAKE_COMMAND} ${arguments} -P ${script}
    BYPRODUCTS ${file} ${facts}
    COMMENT "Third-party notices, from what the build uses"
    VERBATIM)
endfunction()
