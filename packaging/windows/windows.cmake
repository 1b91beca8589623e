# The Windows exe's own metadata: the version resource Explorer shows under
# Properties, the application manifest and the icon, compiled by windres.
# Included at configure time in a Windows build; the icon it makes,
# christmas_day_icon, is the installer's too (nsis.cmake).

enable_language(RC)

# The icon is drawn in SVG and rendered at the sizes Windows asks for.
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
  message(FATAL_ERROR "the Windows icon needs rsvg-convert and icotool "
    "(apt-get install librsvg2-bin icoutils)")
endif()
set(icon_dir ${CMAKE_BINARY_DIR}/icon)
set(christmas_day_icon ${icon_dir}/christmas_day.ico)
set(icon_commands)
set(icon_bitmaps)
foreach(size 16 32 48 256)
  list(APPEND icon_commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
    -o ${icon_dir}/${size}.png ${christmas_day_icon_svg})
  # The largest is stored as PNG, as Windows Vista and later read it.
  if(size EQUAL 256)
    list(APPEND icon_bitmaps -r)
  endif()
  list(APPEND icon_bitmaps ${icon_dir}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${christmas_day_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  ${icon_commands}
  COMMAND ${ICOTOOL} -c -o ${christmas_day_icon} ${icon_bitmaps}
  DEPENDS ${christmas_day_icon_svg} VERBATIM)

set(christmas_day_manifest ${CMAKE_BINARY_DIR}/christmas_day.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/christmas_day.manifest.in
  ${christmas_day_manifest} @ONLY)
set(resources ${CMAKE_BINARY_DIR}/christmas_day.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/christmas_day.rc.in
  ${resources} @ONLY)
set_source_files_properties(${resources} PROPERTIES
  OBJECT_DEPENDS "${christmas_day_icon};${christmas_day_manifest}")
target_sources(christmas_day PRIVATE ${resources})
