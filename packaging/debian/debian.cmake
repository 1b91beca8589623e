# The Debian package: what Debian policy asks of a binary package, so that
# lintian has nothing to say about it. The program and manual pages are the
# distribution build's (packaging/distro.cmake). Included at configure time
# where the .deb is made (its entry in packaging/formats.json).
include(${CMAKE_CURRENT_LIST_DIR}/../distro.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)

set(deb_name christmas-day)  # Debian package names take no underscore
set(deb_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${deb_name})
set(deb_dir ${CMAKE_BINARY_DIR}/deb)

# Releases are recorded in packaging/debian/changelog; the version itself is
# the project's, and the two must agree.
christmas_day_parse_changelog(deb_changelog_version -S Version)
string(STRIP "${deb_changelog_version}" deb_changelog_version)
if(NOT deb_changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog's last release is "
    "${deb_changelog_version}: record release ${PROJECT_VERSION} there first")
endif()

# The Debian changelog, compressed as policy says.
christmas_day_gzip(${christmas_day_changelog}
  ${deb_dir}/changelog.gz)
add_custom_target(christmas_day_deb_changelog ALL
  DEPENDS ${deb_dir}/changelog.gz)

# The copyright file in Debian's machine-readable format, from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(license_body "")
set(in_body FALSE)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Permission ")
    set(in_body TRUE)
  endif()
  if(in_body)
    if(line STREQUAL "")
      string(APPEND license_body " .\n")
    else()
      string(APPEND license_body " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" license_body "${license_body}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in
  ${deb_dir}/copyright @ONLY)

christmas_day_install_distro(deb)
christmas_day_install_desktop(deb)
# The licence is in the copyright file, where Debian looks for it.
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz
  ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${deb_docdir} COMPONENT deb EXCLUDE_FROM_ALL)
# What lintian says of the package that is so by design, each with why.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME ${deb_name} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_PACKAGE_NAME ${deb_name})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${christmas_day_description}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${christmas_day_maintainer}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dependencies on the C and C++ runtimes, with their versions, come from
# dpkg-shlibdeps; a package without them would install and then not start.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The processor the program is built for (cpack would ask dpkg, which names
# the machine's, also under a cross compiler).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE
  ${christmas_day_processor_${christmas_day_tree_processor}_DEB})
