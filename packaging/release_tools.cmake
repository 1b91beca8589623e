# What a release needs: the tools of every platform's build and packages.
# christmas_day_release_missing(<var>) sets <var> to what this machine lacks,
# each as "<tool>: apt-get install <package>", or to nothing.
#
# christmas_day_missing_programs(<var> <program>=<package>...) sets <var> to
# the pairs of the programs this machine lacks, as given: the release's, and
# those of the tests that need tools of their own.

function(christmas_day_missing_programs out)
  set(missing "")
  foreach(need IN LISTS ARGN)
    string(REPLACE "=" ";" pair ${need})
    list(GET pair 0 program)
    find_program(christmas_day_tool_${program} ${program})
    if(NOT christmas_day_tool_${program})
      list(APPEND missing ${need})
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

function(christmas_day_release_missing out)
  christmas_day_missing_programs(lacking
    dpkg-shlibdeps=dpkg-dev rpmbuild=rpm gzip=gzip tar=tar
    strip-nondeterminism=strip-nondeterminism
    aarch64-linux-gnu-g++=g++-aarch64-linux-gnu
    x86_64-w64-mingw32-g++=g++-mingw-w64-x86-64 makensis=nsis
    rsvg-convert=librsvg2-bin icotool=icoutils convert-im6.q16=imagemagick
    em++=emscripten npm=npm)
  set(missing "")
  foreach(need IN LISTS lacking)
    string(REPLACE "=" ": apt-get install " need ${need})
    list(APPEND missing "${need}")
  endforeach()
  if(NOT EXISTS /usr/lib/aarch64-linux-gnu/libstdc++.so.6)
    # The arm64 .deb's dependencies are read from Debian's arm64 runtime.
    list(APPEND missing "the arm64 C++ runtime: dpkg --add-architecture arm64 \
&& apt-get update && apt-get install libstdc++6:arm64")
  endif()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
