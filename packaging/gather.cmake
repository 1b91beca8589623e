# Gathers the packages of a release in one folder, with SHA256SUMS beside
# them in sha256sum's format, so that `sha256sum -c SHA256SUMS` checks them.
#   -DOUT=<folder> -DPACKAGE_DIRS=<the platforms' package folders>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(names "")
foreach(dir IN LISTS PACKAGE_DIRS)
  file(GLOB packages LIST_DIRECTORIES false
    ${dir}/*.deb ${dir}/*.rpm ${dir}/*.tar.gz ${dir}/*.zip ${dir}/*.exe)
  foreach(package IN LISTS packages)
    get_filename_component(name ${package} NAME)
    file(COPY_FILE ${package} ${OUT}/${name})
    list(APPEND names ${name})
  endforeach()
endforeach()
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${OUT}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${OUT}/SHA256SUMS "${sums}")
list(LENGTH names count)
message(STATUS "${count} packages and SHA256SUMS in ${OUT}:\n${sums}")
