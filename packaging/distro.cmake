# The program as Linux distributions ship it, for the .deb and the .rpm: the
# same source, linked to the system's C and C++ runtimes (which the
# distribution keeps up to date for its users), built with the distributions'
# hardening flags; and the manual pages compressed as both policies say.
# Included at configure time by the .deb's and the .rpm's setup.
include_guard(GLOBAL)

set(distro_dir ${CMAKE_BINARY_DIR}/distro)

add_executable(christmas_day_distro ${PROJECT_SOURCE_DIR}/christmas_day.cpp)
get_target_property(program_options christmas_day COMPILE_OPTIONS)
target_compile_options(christmas_day_distro PRIVATE ${program_options}
  -fstack-protector-strong -Wformat -Werror=format-security)
target_compile_definitions(christmas_day_distro PRIVATE _FORTIFY_SOURCE=2)
target_link_options(christmas_day_distro PRIVATE -Wl,-z,relro -Wl,-z,now)
set_target_properties(christmas_day_distro PROPERTIES
  OUTPUT_NAME christmas_day
  RUNTIME_OUTPUT_DIRECTORY ${distro_dir}
  POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# gzip -9, without the name and time stamp that would make the packages
# differ between builds.
find_program(GZIP gzip REQUIRED)
function(christmas_day_gzip source output)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${GZIP} -n -9 -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
set(distro_man_pages ${distro_dir}/man/christmas_day.1.gz
  ${distro_dir}/man/it/christmas_day.1.gz)
christmas_day_gzip(${CMAKE_BINARY_DIR}/man/christmas_day.1
  ${distro_dir}/man/christmas_day.1.gz)
christmas_day_gzip(${CMAKE_BINARY_DIR}/man/it/christmas_day.1
  ${distro_dir}/man/it/christmas_day.1.gz)
add_custom_target(christmas_day_distro_man_pages ALL
  DEPENDS ${distro_man_pages})

# Installs the distribution build and its manual pages into a component.
function(christmas_day_install_distro component)
  install(TARGETS christmas_day_distro
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${distro_dir}/man/christmas_day.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${distro_dir}/man/it/christmas_day.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
