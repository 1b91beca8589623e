cmake_minimum_required(VERSION 3.25)
# The source archive, christmas_day-<version>.tar.gz: what a clone holds,
# below one folder of that name, with no build tree and no .git, from which
# distributions and anyone without git rebuild the release. Its files are
# the ones git tracks where the source is a clone, and every file but the
# build tree where it is not (a copy, or an unpacked archive); their times
# are the release's date, their permissions the usual ones, their owner
# root, in order of name, so that the archive is the same bytes wherever it
# is made. A format's script (packaging/format_scripts.cmake), which archives
# the source it is part of.
set(source ${CMAKE_CURRENT_LIST_DIR}/../..)
cmake_path(NORMAL_PATH source)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/reproducible_tar.cmake)
christmas_day_release_date(source_date_epoch release_date)
find_program(GIT git)
if(EXISTS ${source}/.git AND GIT)
  execute_process(COMMAND ${GIT} -C ${source} ls-files
    OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" files "${files}")
  list(FILTER files EXCLUDE REGEX "^$")
else()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${source}
    ${source}/*)
  list(FILTER files EXCLUDE REGEX "^(build|\\.git)/")
endif()
list(SORT files)
get_filename_component(name ${OUT} NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" folder "${name}")
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
list(JOIN files "\n" listing)
file(WRITE ${OUT}.files "${listing}\n")
christmas_day_tar_gz(${OUT} ${source} ${source_date_epoch} --no-recursion
  "--transform=s,^,${folder}/," -T ${OUT}.files)
file(REMOVE ${OUT}.files)
list(LENGTH files count)
message(STATUS "${OUT}: ${count} files")
