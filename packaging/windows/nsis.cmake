# The Windows installer, made by CPack's NSIS generator: a 64-bit installer
# that puts the program under Program Files, gives it a Start-menu shortcut
# and an entry in Settings > Apps, and an uninstaller that takes all of it
# away again. Its pages are in the system's language where NSIS has it
# (Italian on an Italian Windows). Silent use: `/S` installs with the
# defaults, `/D=<folder>` chooses the folder, and the uninstaller takes `/S`.
# Included at configure time where the installer is made
# (its entry in packaging/formats.json), after windows.cmake has made the icon.
if(NOT christmas_day_icon)
  message(FATAL_ERROR "the installer needs the icon windows.cmake makes")
endif()

# 64-bit: installed into the 64-bit Program Files, registered in the 64-bit
# view of the registry, where a 64-bit program belongs.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")

# No version in the folder or in the registry key, so that a newer version
# installs over an older one (which is uninstalled first) and Settings > Apps
# shows one entry.
set(CPACK_PACKAGE_INSTALL_DIRECTORY christmas_day)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${christmas_day_windows_key})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(uninstall_key
  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")

# The name a user looks for, in the Start menu and in Settings > Apps
# (packaging/names.cmake, which winget's manifest reads too).
set(shortcut_name "${christmas_day_shortcut_name}")
set(CPACK_NSIS_DISPLAY_NAME "${christmas_day_windows_entry}")
set(CPACK_NSIS_PACKAGE_NAME "${CPACK_NSIS_DISPLAY_NAME}")
set(CPACK_PACKAGE_EXECUTABLES christmas_day "${shortcut_name}")
# CPack's script names the uninstaller's shortcut in English (Uninstall.lnk);
# ours, in the program's language, replaces it (installer.nsh.in), and goes
# with the other.
set(uninstall_shortcut_name "Disinstalla ${shortcut_name}")
# (CPack's script says this twice, near the uninstall's end: the second is
# the end of its status too, installer.nsh.in.)
set(CPACK_NSIS_DELETE_ICONS_EXTRA
  "Delete \"$SMPROGRAMS\\$MUI_TEMP\\${uninstall_shortcut_name}.lnk\"
  !insertmacro christmas_day_uninstall_status_end")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\christmas_day.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_HELP_LINK "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_MUI_ICON "${christmas_day_icon}")
set(CPACK_NSIS_MUI_UNIICON "${christmas_day_icon}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# The pictures of the welcome and finish pages (164x314) and of the other
# pages' header (150x57), drawn from the program's icon at build time as the
# exe's icon is, the side picture on the dark red of the icon's frame (its
# first stroke). NSIS reads them as BMP, which ImageMagick writes (named so
# that no stand-in `convert` is taken for it).
find_program(IMAGEMAGICK convert-im6.q16 REQUIRED)
file(STRINGS ${christmas_day_icon_svg} frame REGEX "stroke=\"#[0-9a-fA-F]+\""
  LIMIT_COUNT 1)
if(NOT frame MATCHES "stroke=\"(#[0-9a-fA-F]+)\"")
  message(FATAL_ERROR "${christmas_day_icon_svg} has no stroke colour for "
    "the installer's pictures")
endif()
set(frame_colour ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${christmas_day_icon_svg})
set(pictures ${CMAKE_BINARY_DIR}/installer-pictures)
set(side ${pictures}/side.bmp)
set(header ${pictures}/header.bmp)
add_custom_command(OUTPUT ${side} ${header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pictures}
  COMMAND ${RSVG_CONVERT} -w 128 -h 128 -o ${pictures}/128.png
    ${christmas_day_icon_svg}
  COMMAND ${RSVG_CONVERT} -w 48 -h 48 -o ${pictures}/48.png
    ${christmas_day_icon_svg}
  COMMAND ${IMAGEMAGICK} -size 164x314 "xc:${frame_colour}" ${pictures}/128.png
    -gravity north -geometry +0+48 -composite BMP3:${side}
  COMMAND ${IMAGEMAGICK} -size 150x57 xc:white ${pictures}/48.png
    -gravity east -geometry +6+0 -composite BMP3:${header}
  DEPENDS ${christmas_day_icon_svg} VERBATIM)
add_custom_target(christmas_day_installer_pictures ALL
  DEPENDS ${side} ${header})
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${side})
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${side})
set(CPACK_PACKAGE_ICON ${header})

# Script of our own (installer.nsh.in), at the top of CPack's, with the
# steps CPack's install and uninstall sections run.
set(file_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
christmas_day_file_name(installer_file windows-installer ${PROJECT_VERSION}
  ${christmas_day_tree_processor})
set(pe_timestamp ${CMAKE_CURRENT_LIST_DIR}/pe_timestamp.sh)
set(installer_script ${CMAKE_BINARY_DIR}/installer/christmas_day.nsh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsh.in ${installer_script}
  @ONLY)
set(CPACK_NSIS_DEFINES "!include \"${installer_script}\"")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS
  "!insertmacro christmas_day_before_install")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro christmas_day_after_install")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro christmas_day_uninstall")
