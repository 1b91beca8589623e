# The Windows installer, made by CPack's NSIS generator: a 64-bit installer
# that puts the program under Program Files, gives it a Start-menu shortcut
# and an entry in Settings > Apps, and an uninstaller that takes all of it
# away again. Its pages are in the system's language where NSIS has it
# (Italian on an Italian Windows). Silent use: `/S` installs with the
# defaults, `/D=<folder>` chooses the folder, and the uninstaller takes `/S`.

find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(STATUS "No Windows installer: it needs makensis (apt-get install nsis)")
  return()
endif()
list(APPEND CPACK_GENERATOR NSIS)

# 64-bit: installed into the 64-bit Program Files, registered in the 64-bit
# view of the registry, where a 64-bit program belongs.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")

# No version in the folder or in the registry key, so that a newer version
# installs over an older one (which is uninstalled first) and Settings > Apps
# shows one entry.
set(CPACK_PACKAGE_INSTALL_DIRECTORY christmas_day)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY christmas_day)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(uninstall_key
  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")

# The name a user looks for, in the Start menu and in Settings > Apps.
set(shortcut_name "Giorno di Natale")
set(CPACK_NSIS_DISPLAY_NAME "${shortcut_name} (christmas_day)")
set(CPACK_NSIS_PACKAGE_NAME "${CPACK_NSIS_DISPLAY_NAME}")
set(CPACK_PACKAGE_EXECUTABLES christmas_day "${shortcut_name}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\christmas_day.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_HELP_LINK "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_MUI_ICON "${christmas_day_icon}")
set(CPACK_NSIS_MUI_UNIICON "${christmas_day_icon}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# The pictures of the welcome and finish pages (164x314) and of the other
# pages' header (150x57), drawn from the program's icon at build time as the
# exe's icon is. NSIS reads them as BMP, which ImageMagick writes (named so
# that no stand-in `convert` is taken for it).
find_program(IMAGEMAGICK NAMES convert-im6.q16 magick)
if(IMAGEMAGICK)
  set(pictures ${CMAKE_BINARY_DIR}/installer-pictures)
  set(side ${pictures}/side.bmp)
  set(header ${pictures}/header.bmp)
  add_custom_command(OUTPUT ${side} ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pictures}
    COMMAND ${RSVG_CONVERT} -w 128 -h 128 -o ${pictures}/128.png
      ${christmas_day_icon_svg}
    COMMAND ${RSVG_CONVERT} -w 48 -h 48 -o ${pictures}/48.png
      ${christmas_day_icon_svg}
    COMMAND ${IMAGEMAGICK} -size 164x314 "xc:rgb(122,26,26)" ${pictures}/128.png
      -gravity north -geometry +0+48 -composite BMP3:${side}
    COMMAND ${IMAGEMAGICK} -size 150x57 xc:white ${pictures}/48.png
      -gravity east -geometry +6+0 -composite BMP3:${header}
    DEPENDS ${christmas_day_icon_svg} VERBATIM)
  add_custom_target(christmas_day_installer_pictures ALL
    DEPENDS ${side} ${header})
  set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${side})
  set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${side})
  set(CPACK_PACKAGE_ICON ${header})
else()
  message(STATUS "The installer keeps NSIS's own pictures: drawing ours "
    "needs ImageMagick (apt-get install imagemagick)")
endif()

# Script of our own, at the top of CPack's: the installer's version resource
# (its Properties show product, version and copyright, as the program's do),
# its PE time stamp (the release's date, set on the header before NSIS
# checksums the whole), and a desktop shortcut that only a user who ticks it
# on the last page gets.
set(file_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(CPACK_NSIS_DEFINES "
  Target amd64-unicode
  !include FileFunc.nsh
  ; NSIS records each file's time: only the installed files', which are the
  ; release's date, not the times cpack's own files have on this machine.
  SetDateSave off
  VIProductVersion ${file_version}
  VIFileVersion ${file_version}
  VIAddVersionKey /LANG=1040 ProductName christmas_day
  VIAddVersionKey /LANG=1040 ProductVersion ${PROJECT_VERSION}
  VIAddVersionKey /LANG=1040 FileVersion ${PROJECT_VERSION}
  VIAddVersionKey /LANG=1040 FileDescription \"Installazione di christmas_day\"
  VIAddVersionKey /LANG=1040 CompanyName \"${CPACK_PACKAGE_VENDOR}\"
  VIAddVersionKey /LANG=1040 LegalCopyright \"${christmas_day_copyright}\"
  VIAddVersionKey /LANG=1040 OriginalFilename \"${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64.exe\"

  ; The line at the foot of every page names the program, not the NSIS
  ; build that made the installer. (CPack's own setting adds /TRIM, which
  ; makensis accepts only on Windows.)
  BrandingText \"christmas_day ${PROJECT_VERSION}\"

  !packhdr \"\${__FILEDIR__}/exehead.tmp\" \"sh ${CMAKE_CURRENT_LIST_DIR}/windows/pe_timestamp.sh '\${__FILEDIR__}/exehead.tmp' ${christmas_day_source_date_epoch}\"

  ; In the languages other than these two, the default language's (English)
  ; text is used, which NSIS would otherwise warn about for each of them.
  !pragma warning disable 6040
  LangString christmas_day_desktop 1033 \"Create a shortcut on the desktop\"
  LangString christmas_day_desktop 1040 \"Crea un collegamento sul desktop\"
  !define MUI_FINISHPAGE_SHOWREADME \"\"
  !define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
  !define MUI_FINISHPAGE_SHOWREADME_TEXT \"$(christmas_day_desktop)\"
  !define MUI_FINISHPAGE_SHOWREADME_FUNCTION christmas_day_desktop_shortcut
  Function christmas_day_desktop_shortcut
    CreateShortCut \"$DESKTOP\\${shortcut_name}.lnk\" \"$INSTDIR\\bin\\christmas_day.exe\"
  FunctionEnd

  ; The publisher's key holds only ours: gone with it.
  Function un.onUninstSuccess
    DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
  FunctionEnd
")

set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetDateSave on")
# Settings > Apps shows the size, and offers administrators a silent
# uninstall; no Modify or Repair button (Windows reads these two as numbers,
# which CPack writes as strings).
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  SetDateSave off
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"${uninstall_key}\" EstimatedSize $0
  WriteRegDWORD SHCTX \"${uninstall_key}\" NoModify 1
  WriteRegDWORD SHCTX \"${uninstall_key}\" NoRepair 1
  WriteRegStr SHCTX \"${uninstall_key}\" QuietUninstallString '\"$INSTDIR\\Uninstall.exe\" /S'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  Delete \"$DESKTOP\\${shortcut_name}.lnk\"
")
