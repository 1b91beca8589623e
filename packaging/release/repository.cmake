# What the repositories' scripts (packaging/apt/, packaging/dnf/) share in
# filling a repository with packages.

# christmas_day_repository_add(<package> <repository> <path> <added>)
# Copies the package to <path> in the repository, unless it is there
# already with the same bytes (a repository made from the published one and
# the next release's holds earlier versions twice over); <added> tells
# whether it was copied. The same path with other bytes stops it: a version
# is published once, and apt and dnf would refuse the one or the other.
function(christmas_day_repository_add package repository path added)
  if(EXISTS ${repository}/${path})
    file(SHA256 ${package} new)
    file(SHA256 ${repository}/${path} old)
    if(NOT new STREQUAL old)
      message(FATAL_ERROR "${path} is in the repository already, with other "
        "bytes: a version is published once")
    endif()
    set(${added} OFF PARENT_SCOPE)
    return()
  endif()
  get_filename_component(folder ${repository}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${package} ${repository}/${path})
  set(${added} ON PARENT_SCOPE)
endfunction()
