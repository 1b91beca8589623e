# What a user installs, as each ecosystem expects it:
#   - `cmake --install`, the .tar.gz, the Windows zip and the Windows
#     installer: the program as built (self-contained), the README, the
#     LICENSE, the third-party notices where the program is linked in full
#     (packaging/components.cmake) and, off Windows, the manual pages and
#     the desktop entry with its icons and metadata
#     (packaging/desktop/desktop.cmake). This is the `standalone` install
#     component.
#   - the web zip: the page (packaging/web/web.cmake), with its notices, a
#     folder to publish as it is.
#   - the .deb and the .rpm: a separate, dynamically linked and hardened
#     build of the same source (packaging/distro.cmake), with the files each
#     distribution's policy asks for. These are the `deb` and `rpm`
#     components, each installed only into its own package.
# Which of these a tree makes is its platform's system's formats
# (packaging/formats.cmake; christmas_day_system, set by the top-level
# CMakeLists). Included from the top-level CMakeLists after the program
# target exists.

include(GNUInstallDirs)

# The copyright line lives in LICENSE; everything else that shows it reads it
# from there.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE christmas_day_copyright
  REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" christmas_day_copyright_holder
  "${christmas_day_copyright}")
# Who makes the packages, as the distributions' packages name their makers.
set(christmas_day_maintainer
  "christmas_day maintainers <maintainers@giornodelnatale.example>")

# The values below reach cpack as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME christmas_day)
include(${CMAKE_CURRENT_LIST_DIR}/names.cmake)
set(CPACK_PACKAGE_VENDOR "${christmas_day_vendor}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
# Folders are rwxr-xr-x wherever they are installed: by cpack, and by
# `cmake --install` into a distribution's staging root, which would
# otherwise take the installing user's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# The program's icon, drawn once: Windows' icon, the installer's pictures and
# the desktop's icons are rendered from it.
set(christmas_day_icon_svg ${CMAKE_CURRENT_LIST_DIR}/christmas_day.svg)
# The extended description the .deb and the .rpm share (Debian's layout).
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description
  christmas_day_description)

# The formats this tree makes, each packed by cpack from one install
# component, with the release's date and not the clock (cpack/options.cmake.in).
# Every package of every build is made reproducible as it is packed: cpack
# runs cpack/before_packing.cmake on the files it has installed for it and
# cpack/after_packing.cmake on the package.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack/before_packing.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack/after_packing.cmake)

if(NOT christmas_day_system STREQUAL "web")
  install(TARGETS christmas_day RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT standalone)
endif()

# What of others' the program's files have built in, with their licences
# (packaging/components.cmake): wherever the program is linked in full, as
# the release's trees link it (a Windows exe and the page always are), from
# the build machine's package database.
include(${CMAKE_CURRENT_LIST_DIR}/components.cmake)
set(christmas_day_notices "")
if(NOT CHRISTMAS_DAY_SANITIZE AND (CHRISTMAS_DAY_STATIC
    OR christmas_day_system MATCHES "^(windows|web)$"))
  find_program(DPKG_QUERY dpkg-query)
  if(DPKG_QUERY)
    set(christmas_day_notices ${CMAKE_BINARY_DIR}/THIRD_PARTY_NOTICES.txt)
  else()
    message(STATUS "No third-party notices: they are read off Debian's "
      "package database (dpkg-query)")
  endif()
endif()

if(christmas_day_system STREQUAL "web")
  # The web page, in a zip of its own.
  include(${CMAKE_CURRENT_LIST_DIR}/web/web.cmake)
elseif(christmas_day_system STREQUAL "windows")
  include(${CMAKE_CURRENT_LIST_DIR}/windows/windows.cmake)
  # What a Windows user unpacks or installs: the exe, the README, the
  # licence and the notices, each a .txt, which Windows opens with a double
  # click.
  install(FILES README.md DESTINATION . RENAME README.txt
    COMPONENT standalone)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT standalone)
  if(christmas_day_notices)
    christmas_day_notices_file(${christmas_day_notices})
    install(FILES ${christmas_day_notices} DESTINATION . COMPONENT standalone)
  endif()
else()
  # The manual pages, English and Italian, with the version filled in.
  set(christmas_day_man_pages christmas_day.1 it/christmas_day.1)
  foreach(page IN LISTS christmas_day_man_pages)
    configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in
      ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/man/christmas_day.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT standalone)
  install(FILES ${CMAKE_BINARY_DIR}/man/it/christmas_day.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1 COMPONENT standalone)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT standalone)
  if(christmas_day_notices)
    christmas_day_notices_file(${christmas_day_notices})
    install(FILES ${christmas_day_notices} DESTINATION ${CMAKE_INSTALL_DOCDIR}
      COMPONENT standalone)
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/desktop/desktop.cmake)
endif()

# This tree's formats that cpack packs, where their tools are (a release
# needs them all, and says so before it builds anything) and their files can
# be named for this tree's processor; an instrumented build packs nothing.
# What cpack needs to know of each reaches it through the options file, read
# once per generator.
set(CPACK_GENERATOR "")
set(christmas_day_cpack_formats "")
set(formats "")
if(NOT CHRISTMAS_DAY_SANITIZE)
  christmas_day_select(formats format SYSTEM ${christmas_day_system})
endif()
foreach(format IN LISTS formats)
  set(generator ${christmas_day_format_${format}_GENERATOR})
  # The version is the package's, which a test may set to another.
  christmas_day_file_name(file ${format} "\${CPACK_PACKAGE_VERSION}"
    ${christmas_day_tree_processor})
  christmas_day_missing_packages(missing
    ${christmas_day_format_${format}_TOOLS})
  if(missing)
    message(STATUS "No ${format}: it needs apt-get install ${missing}")
    continue()
  elseif(file STREQUAL "")
    message(STATUS "No ${format}: packaging/platforms.json has no Debian "
      "name for the processor ${christmas_day_tree_processor}")
    continue()
  endif()
  if(christmas_day_format_${format}_SETUP)
    include(${CMAKE_CURRENT_LIST_DIR}/${christmas_day_format_${format}_SETUP})
  endif()
  list(APPEND CPACK_GENERATOR ${generator})
  christmas_day_cpack_file_name(name ${generator} "${file}")
  list(GET christmas_day_cpack_name_${generator} 0 variable)
  string(APPEND christmas_day_cpack_formats "christmas_day_cpack_format(\
${generator} ${format} ${christmas_day_format_${format}_COMPONENT} \
${christmas_day_format_${format}_NORMALISE} ${variable} \"${name}\")\n")
endforeach()

set(christmas_day_cpack_options ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack/options.cmake.in
  ${christmas_day_cpack_options} @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${christmas_day_cpack_options})

include(CPack)
