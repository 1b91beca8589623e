# The name of the release's bill of materials, CycloneDX 1.6's JSON, which
# bill/bill.mjs writes (called by gather.cmake). Included by gather.cmake and
# by packaging/formats.cmake, which checks the release's names.
include_guard(GLOBAL)

# The name of the bill in the release of <version>, beside SHA256SUMS,
# which lists it.
function(christmas_day_bill_name out version)
  set(${out} "christmas_day-${version}.cdx.json" PARENT_SCOPE)
endfunction()
