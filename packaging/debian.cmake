# The Debian package: what Debian policy asks of a binary package, so that
# lintian has nothing to say about it.

set(deb_name christmas-day)  # Debian package names take no underscore
set(deb_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${deb_name})
set(deb_dir ${CMAKE_BINARY_DIR}/deb)

# Releases are recorded in packaging/debian/changelog; the version itself is
# the project's, and the two must agree.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog deb_changelog_top
  LIMIT_COUNT 1)
if(NOT deb_changelog_top MATCHES "^${deb_name} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with "
    "'${deb_changelog_top}': record release ${PROJECT_VERSION} there first")
endif()

# Debian updates the C and C++ runtimes for its users, so the packaged program
# links to them dynamically, built with the distribution's hardening flags.
add_executable(christmas_day_deb ${PROJECT_SOURCE_DIR}/christmas_day.cpp)
get_target_property(program_options christmas_day COMPILE_OPTIONS)
target_compile_options(christmas_day_deb PRIVATE ${program_options}
  -fstack-protector-strong -Wformat -Werror=format-security)
target_compile_definitions(christmas_day_deb PRIVATE _FORTIFY_SOURCE=2)
target_link_options(christmas_day_deb PRIVATE -Wl,-z,relro -Wl,-z,now)
set_target_properties(christmas_day_deb PROPERTIES
  OUTPUT_NAME christmas_day
  RUNTIME_OUTPUT_DIRECTORY ${deb_dir}
  POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# Manual pages and the changelog compressed as policy says: gzip -9, without
# the name and time stamp that would make the package differ between builds.
find_program(GZIP gzip REQUIRED)
set(deb_sources ${CMAKE_BINARY_DIR}/man/christmas_day.1
  ${CMAKE_BINARY_DIR}/man/it/christmas_day.1
  ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set(deb_outputs ${deb_dir}/man/christmas_day.1.gz
  ${deb_dir}/man/it/christmas_day.1.gz ${deb_dir}/changelog.gz)
foreach(source output IN ZIP_LISTS deb_sources deb_outputs)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${GZIP} -n -9 -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endforeach()
add_custom_target(christmas_day_deb_files ALL DEPENDS ${deb_outputs})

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
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in
  ${deb_dir}/copyright @ONLY)

install(TARGETS christmas_day_deb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/man/christmas_day.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/man/it/christmas_day.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1 COMPONENT deb EXCLUDE_FROM_ALL)
# The licence is in the copyright file, where Debian looks for it.
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz
  ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${deb_docdir} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_PACKAGE_NAME ${deb_name})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description
  CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "christmas_day maintainers <maintainers@giornodelnatale.example>")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dependencies on the C and C++ runtimes, with their versions, come from
# dpkg-shlibdeps; a package without them would install and then not start.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  message(STATUS "No .deb: it needs dpkg-shlibdeps (apt-get install dpkg-dev)")
  return()
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING)
  # cpack would ask dpkg, which names this machine's architecture.
  set(deb_architectures aarch64 arm64 x86_64 amd64 armv7l armhf)
  list(FIND deb_architectures ${CMAKE_SYSTEM_PROCESSOR} at)
  if(at LESS 0)
    message(FATAL_ERROR "no Debian architecture for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET deb_architectures ${at} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
endif()
list(APPEND CPACK_GENERATOR DEB)
