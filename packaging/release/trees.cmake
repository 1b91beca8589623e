# Where the release is built, below the release command's own build tree
# (<trees>, build/dist-trees): for the release command (dist.cmake), which
# builds there, and for gather.cmake, which collects from there.
#   <trees>/<platform>/           a platform's build tree
#   <trees>/<platform>/packages/  what cpack packs there, and nothing else
#   <trees>/source/               the formats made from the source
#   <trees>/bill/                 what writes the bill of materials, and
#                                 what it is given
#   <trees>/unsigned/             an unsigned release's repositories, kept
#                                 only to be compared (release/gather.cmake)
include_guard(GLOBAL)

# christmas_day_release_folder(<out> <trees> <what>): the folder of <what>,
# one of: a platform's name (its tree), <platform>/packages, source, bill,
# unsigned.
function(christmas_day_release_folder out trees what)
  set(${out} ${trees}/${what} PARENT_SCOPE)
endfunction()
