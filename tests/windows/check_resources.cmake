cmake_minimum_required(VERSION 3.25)
# Reads a Windows exe's resources back, as Explorer would: the version
# resource carries the project's version, the manifest names Windows 7 to 11
# and asks for no elevation (the installer: for an administrator's), and
# there is an icon.
#   -DWRESTOOL=<wrestool> -DEXE=<file> -DVERSION=<x.y.z>
#   -DORIGINAL=<its file name>: christmas_day.exe, or the installer's
function(extract type out)
  execute_process(COMMAND ${WRESTOOL} --extract --raw --type=${type} ${EXE}
    OUTPUT_FILE ${out} RESULT_VARIABLE rc)
  file(SIZE ${out} size)
  if(NOT rc EQUAL 0 OR size EQUAL 0)
    message(FATAL_ERROR "${EXE} has no resource of type ${type}")
  endif()
endfunction()
get_filename_component(scratch ${EXE} DIRECTORY)

# Version strings are UTF-16LE in the resource: one zero byte after each
# ASCII character.
function(utf16_hex text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${out} ${hex} PARENT_SCOPE)
endfunction()
# A 32-bit number as its four bytes, least significant first.
function(le32_hex value out)
  math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${value}" 2 -1 value)
  string(LENGTH "${value}" length)
  math(EXPR pad "8 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  string(REGEX MATCHALL ".." bytes "${zeros}${value}")
  list(REVERSE bytes)
  string(JOIN "" hex ${bytes})
  set(${out} ${hex} PARENT_SCOPE)
endfunction()

extract(version ${scratch}/version.res)
file(READ ${scratch}/version.res version HEX)
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
le32_hex("(${major} << 16) | ${minor}" most)
le32_hex("${patch} << 16" least)
# VS_FIXEDFILEINFO: signature, structure version (which NSIS leaves at 0),
# then the file version.
if(NOT version MATCHES "bd04effe(00000100|00000000)${most}${least}${most}${least}")
  message(FATAL_ERROR "the fixed file and product version are not ${VERSION}")
endif()
foreach(entry "FileVersion=${VERSION}" "ProductVersion=${VERSION}"
    "ProductName=christmas_day" "OriginalFilename=${ORIGINAL}"
    "LegalCopyright=Copyright \\(c\\)")
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 key)
  list(GET entry 1 value)
  utf16_hex("${key}" key_hex)
  utf16_hex("${value}" value_hex)
  string(REPLACE "5c00" "" value_hex "${value_hex}")  # the regex escapes
  if(NOT version MATCHES "${key_hex}0000(0000)?${value_hex}")
    message(FATAL_ERROR "the version resource has no ${key} '${value}'")
  endif()
endforeach()

extract(24 ${scratch}/manifest.xml)
file(READ ${scratch}/manifest.xml manifest)
if(ORIGINAL STREQUAL "christmas_day.exe")
  set(expected_level "level=\"asInvoker\"" "version=\"${VERSION}.0\"")
else()
  # An installer writes under Program Files.
  set(expected_level "level=\"requireAdministrator\"")
endif()
foreach(expected ${expected_level}
    "35138b9a-5d96-4fbd-8e2d-a2440225f93a"   # Windows 7
    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"   # Windows 8
    "1f676c76-80e1-4239-95bb-83d0f6d0da78"   # Windows 8.1
    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")  # Windows 10 and 11
  string(FIND "${manifest}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the manifest lacks ${expected}:\n${manifest}")
  endif()
endforeach()

extract(group_icon ${scratch}/icon.res)
message(STATUS "${EXE}: version ${VERSION}, manifest and icon present")
