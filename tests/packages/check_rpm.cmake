cmake_minimum_required(VERSION 3.25)
# The .rpm made by the package test: what it holds and declares, and, once
# installed with rpm into an empty folder, the program answers a year.
#   -DRPM=<rpm> -DPACKAGE=<.rpm> -DOUT=<the package test's scratch folder>
#   [-DLAUNCHER=<program that runs a foreign binary>]
#   -DAPP_ID=<desktop entry id> -DICON_SIZES=<sizes of the PNG icons>
#   -DMETAINFO=ON|OFF
set(package ${PACKAGE})
if(NOT EXISTS ${package})
  message(FATAL_ERROR "no ${package}: the package test makes it")
endif()
get_filename_component(file_name ${package} NAME)

include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

# rpm -qp <query options...> <package>
function(query out)
  execute_process(COMMAND ${RPM} -qp ${ARGN} ${package}
    OUTPUT_VARIABLE text ERROR_VARIABLE ignored RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rpm -qp ${ARGN} failed on ${package}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Named as rpm names it (name-version-release.arch.rpm) from what its header
# says: the name packaging/formats.cmake gave it, whatever the processor.
query(header_name --queryformat "%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm")
if(NOT header_name STREQUAL file_name)
  message(FATAL_ERROR "${file_name} holds ${header_name}")
endif()
query(version_release --queryformat "%{VERSION}-%{RELEASE}")
string(REPLACE "." "\\." version_release "${version_release}")

query(tags --queryformat "%{LICENSE}|%{PACKAGER}|%{DESCRIPTION}")
expect_in("${tags}" "^MIT\\|christmas_day maintainers <[^>]+>\\|")
expect_in("${tags}" "\n\nThe whole dialogue is in Italian")
query(changelog --changelog)
expect_in("${changelog}" "^\\* [A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-9][0-9] [0-9]+ christmas_day maintainers <[^>]+> - ${version_release}\n- ")

# Its own files and folders only, the licence and README marked as such.
query(files --list)
desktop_files(desktop /usr/share)
foreach(file /usr/bin/christmas_day /usr/share/man/man1/christmas_day\\.1\\.gz
    /usr/share/man/it/man1/christmas_day\\.1\\.gz
    /usr/share/licenses/christmas_day/LICENSE
    /usr/share/doc/christmas_day/README\\.md ${desktop})
  expect_in("${files}" "(^|\n)${file}\n")
endforeach()
set(icon_folders /usr/share/icons /usr/share/icons/hicolor
  /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND icon_folders /usr/share/icons/hicolor/${size}x${size}
    /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(system_folders /usr /usr/bin /usr/lib /usr/share /usr/share/man
  /usr/share/man/man1 /usr/share/man/it /usr/share/man/it/man1 /usr/share/doc
  /usr/share/licenses /usr/share/applications /usr/share/metainfo
  ${icon_folders})
foreach(standard IN LISTS system_folders)
  if(files MATCHES "(^|\n)${standard}\n")
    message(FATAL_ERROR "${package} owns ${standard}, which is the system's")
  endif()
endforeach()
# The icon theme's folders are there because the package that owns them is.
query(requires --requires)
expect_in("${requires}" "(^|\n)hicolor-icon-theme\n")
query(licences --licensefiles)
expect_in("${licences}" "^/usr/share/licenses/christmas_day/LICENSE\n$")
query(docs --docfiles)
expect_in("${docs}" "/usr/share/doc/christmas_day/README\\.md\n")

# Installed into an empty folder, with rpm's own database there.
set(root ${OUT}/rpm-root)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND ${RPM} --root ${root} --initdb
  COMMAND_ERROR_IS_FATAL ANY)
# The runtimes it names are this machine's, not in the empty folder; another
# processor's package is installed all the same.
execute_process(COMMAND ${RPM} --root ${root} --install --nodeps --ignorearch
    ${package}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rpm --install failed (${rc}):\n${err}")
endif()
expect_linking(${root}/usr/bin/christmas_day dynamic)
expect_stripped(${root}/usr/bin/christmas_day)
expect_answers(${root}/usr/bin/christmas_day)

# Erased, it leaves only the system's folders, which the packages it
# requires own (the icon theme's among them), and rpm's own database.
execute_process(COMMAND ${RPM} --root ${root} --erase --nodeps christmas_day
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rpm --erase failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${RPM} --eval "%{_dbpath}"
  OUTPUT_VARIABLE database OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(TRANSFORM left PREPEND /)
foreach(entry IN LISTS left)
  cmake_path(IS_PREFIX entry "${database}" around_database)
  cmake_path(IS_PREFIX database "${entry}" in_database)
  if(NOT entry IN_LIST system_folders AND NOT around_database
      AND NOT in_database)
    message(FATAL_ERROR "rpm --erase left ${entry}")
  endif()
endforeach()
message(STATUS "${package}: as expected; installed, it answers; erased, it "
  "leaves only the system's folders")
