# What a user installs, as each ecosystem expects it:
#   - `cmake --install`, the .tar.gz, the Windows zip and the Windows
#     installer: the program as built (self-contained), the README, the
#     LICENSE and, off Windows, the manual pages and the desktop entry with
#     its icons and metadata (packaging/desktop.cmake). This is the `standalone`
#     install component.
#   - the web zip: the page (packaging/web.cmake), a folder to publish as
#     it is.
#   - the .deb and the .rpm: a separate, dynamically linked and hardened
#     build of the same source (packaging/distro.cmake), with the files each
#     distribution's policy asks for. These are the `deb` and `rpm`
#     components, each installed only into its own package.
# Included from the top-level CMakeLists after the program target exists.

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
set(CPACK_PACKAGE_VENDOR "the christmas_day authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The program's icon, drawn once: Windows' icon, the installer's pictures and
# the desktop's icons are rendered from it.
set(christmas_day_icon_svg ${CMAKE_CURRENT_LIST_DIR}/christmas_day.svg)
# The extended description the .deb and the .rpm share (Debian's layout).
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description
  christmas_day_description)

# Each generator packs one install component, and every package carries the
# release's date, not the clock (see CPackOptions.cmake.in).
set(christmas_day_cpack_options ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake.in
  ${christmas_day_cpack_options} @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${christmas_day_cpack_options})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalise_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS
  ${CMAKE_CURRENT_LIST_DIR}/normalise_packages.cmake)

if(NOT EMSCRIPTEN)
  install(TARGETS christmas_day RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT standalone)
endif()

if(EMSCRIPTEN)
  # The web page, in a zip of its own.
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
  # What a Windows user unpacks or installs: the exe, the README and the
  # licence.
  install(FILES README.md LICENSE DESTINATION . COMPONENT standalone)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  include(${CMAKE_CURRENT_LIST_DIR}/nsis.cmake)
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
  include(${CMAKE_CURRENT_LIST_DIR}/desktop.cmake)

  set(CPACK_GENERATOR TGZ)
  # Named by processor, so that the amd64 and arm64 archives stand side by
  # side.
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
  if(NOT CHRISTMAS_DAY_SANITIZE)
    include(${CMAKE_CURRENT_LIST_DIR}/distro.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
  endif()
endif()

include(CPack)
