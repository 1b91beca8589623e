# What of others' is built into the release's files: packaging/components.json,
# which declares each component once (what finds it on the build machine,
# its licence, the formats whose files carry it), read here for CMake:
# packaging/notices/notices.cmake writes each tree's THIRD_PARTY_NOTICES.txt
# and its facts from it, the tests hold the files to it. Nothing there is a
# version. Included at configure time and by cmake -P scripts.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/json.cmake)

# christmas_day_component_<id>_<key> for each component, keys as the
# manifest's, in CMake's words: NAME, LICENCE, LINKED, BUILT_FROM, PROGRAM,
# NPM, TEXTS
# (absolute paths), MODIFIED, IN, ONLY_IN. A declaration the tables cannot
# serve fails here, on any machine.
set(christmas_day_components_manifest
  ${CMAKE_CURRENT_LIST_DIR}/components.json)
file(READ ${christmas_day_components_manifest} christmas_day_components_json)
set(christmas_day_components "")
function(christmas_day_read_components)
  set(json "${christmas_day_components_json}")
  get_filename_component(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  christmas_day_json_indices(indices "${json}" components)
  set(ids "")
  foreach(at IN LISTS indices)
    string(JSON component GET "${json}" components ${at})
    string(JSON id GET "${component}" id)
    set(where "packaging/components.json: the component ${id}")
    foreach(pair "NAME;name" "LICENCE;licence")
      list(POP_FRONT pair key)
      string(JSON values_${key} ERROR_VARIABLE missing GET "${component}"
        ${pair})
      if(missing)
        message(FATAL_ERROR "${where} needs a ${pair}")
      endif()
    endforeach()
    foreach(pair "MODIFIED;modified" "PROGRAM;found_by;program"
        "NPM;found_by;npm" "BUILT_FROM;found_by;built_from")
      list(POP_FRONT pair key)
      string(JSON value ERROR_VARIABLE absent GET "${component}" ${pair})
      if(absent)
        set(value "")
      endif()
      set(values_${key} "${value}")
    endforeach()
    foreach(pair "LINKED;found_by;linked" "TEXTS;texts" "IN;in"
        "ONLY_IN;only_in")
      list(POP_FRONT pair key)
      christmas_day_json_list(values_${key} "${component}" ${pair})
    endforeach()
    set(texts "")
    foreach(text IN LISTS values_TEXTS)
      if(NOT IS_ABSOLUTE "${text}")
        set(text ${source}/${text})
      endif()
      list(APPEND texts "${text}")
    endforeach()
    set(values_TEXTS "${texts}")
    if(NOT values_IN)
      message(FATAL_ERROR "${where} needs the formats it is in")
    elseif(NOT values_LINKED AND NOT values_PROGRAM AND NOT values_NPM)
      message(FATAL_ERROR "${where} is found_by linked, program or npm")
    endif()
    set(keys NAME LICENCE LINKED BUILT_FROM PROGRAM NPM TEXTS MODIFIED IN
      ONLY_IN)
    foreach(key IN LISTS keys)
      set(christmas_day_component_${id}_${key} "${values_${key}}"
        PARENT_SCOPE)
    endforeach()
    list(APPEND ids ${id})
  endforeach()
  set(christmas_day_components ${ids} PARENT_SCOPE)
endfunction()
christmas_day_read_components()

# <out>: the manifest's declaration of the component <id>, as JSON.
function(christmas_day_component_json out id)
  christmas_day_json_find(component "${christmas_day_components_json}"
    components id ${id} REQUIRED packaging/components.json)
  set(${out} "${component}" PARENT_SCOPE)
endfunction()

# The components a format's files carry, in the order declared.
function(christmas_day_format_components out format)
  set(found "")
  foreach(id IN LISTS christmas_day_components)
    if(format IN_LIST christmas_day_component_${id}_IN)
      list(APPEND found ${id})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The components of a system's files (linux, windows, web): those IN any of
# the formats its trees make, in the order declared.
function(christmas_day_system_components out system)
  christmas_day_select(formats format SYSTEM ${system})
  set(found "")
  foreach(id IN LISTS christmas_day_components)
    foreach(format IN LISTS christmas_day_component_${id}_IN)
      if(format IN_LIST formats)
        list(APPEND found ${id})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# christmas_day_notices_file(<file>): this tree's notices, written to <file>
# at every build (a package upgraded on the build machine is a new version),
# and the facts the release's bill of materials reads, beside it in the tree
# (third_party_components.json). Configure time, where the tree links the
# program in full; the target is christmas_day_notices.
function(christmas_day_notices_file file)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/notices/notices.cmake)
  set(facts ${CMAKE_BINARY_DIR}/third_party_components.json)
  list(JOIN CHRISTMAS_DAY_STATIC_LINK_OPTIONS " " link_options)
  set(arguments -DSYSTEM=${christmas_day_system}
    -DCOMPILER=${CMAKE_CXX_COMPILER} "-DLINK_OPTIONS=${link_options}"
    -DC_LIBRARY=${CHRISTMAS_DAY_C_LIBRARY}
    -DOUT=${file} -DFACTS=${facts})
  if(christmas_day_system STREQUAL "web")
    list(APPEND arguments -DLOCK=${PROJECT_SOURCE_DIR}/package-lock.json
      -DNODE_MODULES=${christmas_day_node_modules})
  endif()
  add_custom_target(christmas_day_notices ALL
    COMMAND ${CMAKE_COMMAND} ${arguments} -P ${script}
    BYPRODUCTS ${file} ${facts}
    COMMENT "Third-party notices, from what the build uses"
    VERBATIM)
endfunction()
