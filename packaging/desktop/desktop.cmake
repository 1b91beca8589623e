# What a Linux desktop needs to show the program in its applications menu and
# software centre, as the Start-menu shortcut does on Windows: a desktop entry
# that opens it in a terminal, its icon in the hicolor theme (the SVG and PNGs
# drawn from it) and its AppStream metadata. Installed by `cmake --install`,
# the .tar.gz, the .deb and the .rpm. Included at configure time in a Linux
# build.

# One reverse-DNS id for the entry, the icon and the metadata, from the
# homepage's domain: https://www.giornodelnatale.example gives
# example.giornodelnatale.christmas_day.
string(REGEX REPLACE "^[a-z]+://(www\\.)?([^/]+).*$" "\\2" domain
  "${PROJECT_HOMEPAGE_URL}")
string(REPLACE "." ";" labels "${domain}")
list(REVERSE labels)
list(JOIN labels "." christmas_day_app_id)
string(APPEND christmas_day_app_id ".${PROJECT_NAME}")

set(desktop_dir ${CMAKE_BINARY_DIR}/desktop)
set(christmas_day_desktop_file ${desktop_dir}/${christmas_day_app_id}.desktop)
set(christmas_day_metainfo_file
  ${desktop_dir}/${christmas_day_app_id}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/christmas_day.desktop.in
  ${christmas_day_desktop_file} @ONLY)

# The releases, from the one record of them, as dpkg-parsechangelog reads
# it; a machine with only what builds the program goes without the metadata.
function(appstream_release text version weekday day month month_name year who
    items)
  set(release "    <release version=\"${version}\" date=\"${year}-${month}-${day}\">
      <description>
        <ul>\n")
  foreach(item IN LISTS items)
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(REPLACE "\n" " " item "${item}")
    string(APPEND release "          <li>${item}</li>\n")
  endforeach()
  string(APPEND release "        </ul>
      </description>
    </release>\n")
  set(${text} "${release}" PARENT_SCOPE)
endfunction()
if(DPKG_PARSECHANGELOG)
  christmas_day_format_changelog(christmas_day_appstream_releases
    appstream_release)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/christmas_day.metainfo.xml.in
    ${christmas_day_metainfo_file} @ONLY)
else()
  set(christmas_day_metainfo_file "")
  message(STATUS "No AppStream metadata: its releases are read with "
    "dpkg-parsechangelog (apt-get install dpkg-dev)")
endif()

# The icon at the sizes desktops look for before they scale the SVG.
set(christmas_day_icon_sizes 16 24 32 48 64 128 256)
set(icon_pngs "")
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size IN LISTS christmas_day_icon_sizes)
    set(png ${desktop_dir}/icons/${size}x${size}/${christmas_day_app_id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_dir}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
        ${christmas_day_icon_svg}
      DEPENDS ${christmas_day_icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
  endforeach()
  add_custom_target(christmas_day_desktop_icons ALL DEPENDS ${icon_pngs})
else()
  set(christmas_day_icon_sizes "")
  message(STATUS "Only the SVG icon for the desktop: the PNGs need "
    "rsvg-convert (apt-get install librsvg2-bin)")
endif()

# Installs the entry, the icons and the metadata into a component.
function(christmas_day_install_desktop component)
  set(exclude "")
  if(NOT component STREQUAL "standalone")
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  set(icons ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
  install(FILES ${christmas_day_desktop_file}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
    COMPONENT ${component} ${exclude})
  if(christmas_day_metainfo_file)
    install(FILES ${christmas_day_metainfo_file}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
      COMPONENT ${component} ${exclude})
  endif()
  install(FILES ${christmas_day_icon_svg} DESTINATION ${icons}/scalable/apps
    RENAME ${christmas_day_app_id}.svg COMPONENT ${component} ${exclude})
  foreach(size IN LISTS christmas_day_icon_sizes)
    install(FILES
      ${desktop_dir}/icons/${size}x${size}/${christmas_day_app_id}.png
      DESTINATION ${icons}/${size}x${size}/apps
      COMPONENT ${component} ${exclude})
  endforeach()
endfunction()
christmas_day_install_desktop(standalone)
