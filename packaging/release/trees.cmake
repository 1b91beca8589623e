# Where the release is built, below the release command's own build tree
# (<trees>, build/dist-trees): for the release command (dist.cmake), which
# builds there, and for gather.cmake, which collects from there.
#   <trees>/<platform>/           a platform's build tree
#   <trees>/<platform>/packages/  what cpack packs there, and nothing else
#   <trees>/source/               the formats made from the source
#   <trees>/npm/                  the npm packages the release is built
#                                 with (cmake/npm.cmake)
#   <trees>/npm/packaging/release/bill/
#                                 what writes the bill of materials, beside
#                                 them, and what it is given
#   <trees>/unsigned/             an unsigned release's repositories, kept
#                                 only to be compared (release/gather.cmake)
include_guard(GLOBAL)

# christmas_day_release_folder(<out> <trees> <what>): the folder of <what>,
# one of: a platform's name (its tree), <platform>/packages, source, bill,
# unsigned.
function(christmas_day_release_folder out trees what)
  if(what STREQUAL "bill")
    set(${out} ${trees}/npm/packaging/release/bill PARENT_SCOPE)
  else()
    set(${out} ${trees}/${what} PARENT_SCOPE)
  endif()
endfunction()
