# The release's bill of materials, in CycloneDX 1.6's JSON: every file of
# the release (its name and SHA-256, as SHA256SUMS gives them; the C
# library's source among them) and what is
# built into each (name, version, licence, supplier, and where its source
# is: the Debian source package and version, or the npm package with its
# lock file's integrity), as each tree recorded it when it wrote its
# third-party notices (packaging/notices/notices.cmake). No clock: its time
# is the release's date. Included by gather.cmake.
include_guard(GLOBAL)

# The name of the bill in the release of <version>, beside SHA256SUMS,
# which lists it.
function(christmas_day_bill_name out version)
  set(${out} "christmas_day-${version}.cdx.json" PARENT_SCOPE)
endfunction()

# A JSON string of <text>.
function(bill_quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# christmas_day_bill(OUT <file> VERSION <version> DATE <epoch seconds>
#   HOMEPAGE <url> VENDOR <name>
#   FILES <name>... ) with, for each name, bill_format_<name> (its format),
#   bill_facts_<name> (its tree's facts file, empty for none) and
#   sum_<name> (its SHA-256, as SHA256SUMS gives it) set by the caller.
function(christmas_day_bill)
  cmake_parse_arguments(B "" "OUT;VERSION;DATE;HOMEPAGE;VENDOR"
    "FILES" ${ARGN})
  set(ENV{SOURCE_DATE_EPOCH} ${B_DATE})
  string(TIMESTAMP timestamp "%Y-%m-%dT%H:%M:%SZ" UTC)
  bill_quote(vendor "${B_VENDOR}")
  bill_quote(homepage "${B_HOMEPAGE}")

  set(components "")
  set(dependencies "")
  set(libraries "")
  set(sums "")
  foreach(name IN LISTS B_FILES)
    set(sum ${sum_${name}})
    string(APPEND sums "${sum}  ${name}\n")
    bill_quote(quoted_name "${name}")
    set(ref "file:${name}")
    bill_quote(quoted_ref "${ref}")
    list(APPEND components "    {
      \"type\": \"file\",
      \"bom-ref\": ${quoted_ref},
      \"name\": ${quoted_name},
      \"version\": \"${B_VERSION}\",
      \"hashes\": [{\"alg\": \"SHA-256\", \"content\": \"${sum}\"}]
    }")
    set(depends_on "")
    set(facts_file "${bill_facts_${name}}")
    if(facts_file)
      file(STRINGS ${facts_file} lines)
      foreach(line IN LISTS lines)
        string(REPLACE "\t" ";" fields "${line}")
        list(GET fields 6 formats)
        string(REPLACE "," ";" formats "${formats}")
        if(NOT "${bill_format_${name}}" IN_LIST formats)
          continue()
        endif()
        list(GET fields 0 id)
        list(GET fields 2 version)
        list(GET fields 7 from)
        set(library_ref "${id}@${version}")
        list(APPEND depends_on "\"${library_ref}\"")
        if(library_ref IN_LIST libraries)
          continue()
        endif()
        list(APPEND libraries "${library_ref}")
        list(GET fields 1 component_name)
        list(GET fields 3 licence)
        list(GET fields 4 supplier)
        list(GET fields 5 source)
        list(GET fields 8 purl)
        # What names the package it came from: Debian's binary package
        # installed on the build machine, or the one the release fetched
        # (its file, as the archive names it), or the npm package's
        # integrity as the lock file pins it.
        if(from MATCHES "^deb:(.*)$")
          set(property "debian:binary-package")
        elseif(from MATCHES "^fetched:(.*)$")
          set(property "debian:fetched-binary-package")
        else()
          string(REGEX MATCH "\\|(.*)$" _ "${from}")
          set(property "npm:integrity")
        endif()
        set(property_value "${CMAKE_MATCH_1}")
        foreach(v component_name licence supplier source purl property_value)
          bill_quote(q_${v} "${${v}}")
        endforeach()
        bill_quote(q_version "${version}")
        list(APPEND components "    {
      \"type\": \"library\",
      \"bom-ref\": \"${library_ref}\",
      \"name\": ${q_component_name},
      \"version\": ${q_version},
      \"supplier\": {\"name\": ${q_supplier}},
      \"licenses\": [{\"expression\": ${q_licence}}],
      \"purl\": ${q_purl},
      \"description\": ${q_source},
      \"properties\": [{\"name\": \"${property}\", \"value\": ${q_property_value}}]
    }")
      endforeach()
    endif()
    list(JOIN depends_on ", " depends_on)
    list(APPEND dependencies
      "    {\"ref\": ${quoted_ref}, \"dependsOn\": [${depends_on}]}")
  endforeach()

  # The same release, the same serial number: named by what it holds.
  string(UUID serial NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
    NAME "christmas_day ${B_VERSION}\n${sums}" TYPE SHA1)
  list(JOIN components ",\n" components)
  list(JOIN dependencies ",\n" dependencies)
  file(WRITE ${B_OUT} "{
  \"bomFormat\": \"CycloneDX\",
  \"specVersion\": \"1.6\",
  \"serialNumber\": \"urn:uuid:${serial}\",
  \"version\": 1,
  \"metadata\": {
    \"timestamp\": \"${timestamp}\",
    \"component\": {
      \"type\": \"application\",
      \"bom-ref\": \"christmas_day@${B_VERSION}\",
      \"name\": \"christmas_day\",
      \"version\": \"${B_VERSION}\",
      \"supplier\": {\"name\": ${vendor}, \"url\": [${homepage}]},
      \"licenses\": [{\"license\": {\"id\": \"MIT\"}}]
    }
  },
  \"components\": [
${components}
  ],
  \"dependencies\": [
${dependencies}
  ]
}
")
endfunction()
