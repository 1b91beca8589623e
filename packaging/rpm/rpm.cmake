# The RPM package, for Fedora, openSUSE and their kin: what Fedora's
# packaging guidelines ask of a binary package, so that rpmlint has nothing
# to say about it but that it is not signed (distributions sign what they
# publish). The program and manual pages are the distribution build's
# (packaging/distro.cmake); the description and the record of releases are
# the .deb's. Included at configure time where the .rpm is made
# (its entry in packaging/formats.json).
include(${CMAKE_CURRENT_LIST_DIR}/../distro.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)

set(rpm_name christmas_day)
set(rpm_dir ${CMAKE_BINARY_DIR}/rpm)
set(rpm_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${rpm_name})
set(rpm_licensedir ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${rpm_name})

christmas_day_install_distro(rpm)
christmas_day_install_desktop(rpm)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${rpm_docdir}
  COMPONENT rpm EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${rpm_licensedir}
  COMPONENT rpm EXCLUDE_FROM_ALL)

# The %changelog, made from the Debian changelog: one record of releases.
#   christmas-day (1.0.0) unstable; urgency=medium     * Tue Dec 15 2026 Name
#     * Text,                                   ->      <mail> - 1.0.0-1
#       more text.                                      - Text,
#    -- Name <mail>  Tue, 15 Dec 2026 09:45:00 +0000      more text.
set(CPACK_RPM_PACKAGE_RELEASE ${christmas_day_rpm_release})
function(rpm_changelog_entry text version weekday day month month_name year
    who items)
  set(entry "* ${weekday} ${month_name} ${day} ${year} ${who} - ${version}-${CPACK_RPM_PACKAGE_RELEASE}\n")
  foreach(item IN LISTS items)
    string(REPLACE "\n" "\n  " item "${item}")
    string(APPEND entry "- ${item}\n")
  endforeach()
  set(${text} "\n${entry}" PARENT_SCOPE)
endfunction()
christmas_day_format_changelog(rpm_changelog rpm_changelog_entry)
# Entries are set apart by an empty line, with none before the first.
string(SUBSTRING "${rpm_changelog}" 1 -1 rpm_changelog)
file(WRITE ${rpm_dir}/changelog "${rpm_changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${rpm_dir}/changelog)

set(CPACK_RPM_PACKAGE_NAME ${rpm_name})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Applications/Productivity)
# Installed where it was built for, as distribution packages are.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RPM_PACKAGE_VENDOR "${CPACK_PACKAGE_VENDOR}")
# A Debian description marks an empty line with a lone dot.
string(REGEX REPLACE "(^|\n)\\.(\n|$)" "\\1\\2" CPACK_RPM_PACKAGE_DESCRIPTION
  "${christmas_day_description}")
string(STRIP "${CPACK_RPM_PACKAGE_DESCRIPTION}" CPACK_RPM_PACKAGE_DESCRIPTION)
# The package owns its own folders only, not the standard ones: the icon
# theme's are hicolor-icon-theme's, which it requires, so that they are
# there while it is and are not left behind, owned by nobody, once it goes.
set(CPACK_RPM_PACKAGE_REQUIRES hicolor-icon-theme)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man
  /usr/share/man/man1 /usr/share/man/it /usr/share/man/it/man1
  /usr/share/licenses /usr/share/applications /usr/share/metainfo
  /usr/share/icons /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable
  /usr/share/icons/hicolor/scalable/apps)
foreach(size IN LISTS christmas_day_icon_sizes)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/icons/hicolor/${size}x${size}
    /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(CPACK_RPM_USER_FILELIST
  "%license /usr/${rpm_licensedir}/LICENSE"
  "%doc /usr/${rpm_docdir}/README.md")
# rpmbuild's own records: no host name, and the release's date as the build
# time and as the latest time of any file; and its steps that strip
# programs (which find nothing left to take) given the tree's tools, which
# know the processor.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${christmas_day_maintainer}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define __strip ${CMAKE_STRIP}
%define __objdump ${CMAKE_OBJDUMP}")
# The processor the program is built for (cpack would ask the machine).
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${christmas_day_tree_processor})
