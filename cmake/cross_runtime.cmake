# Where a compiler's target C library lives, as the compiler itself says:
# for a cross compiler, the folder of the target's runtime (Debian's
# /usr/<triplet>), which a cross build searches and where qemu-user finds a
# foreign program's libraries (-L). Included at configure time, also by
# toolchain files.
include_guard(GLOBAL)

# christmas_day_compiler_runtime(<var> <compiler>) sets <var> to the folder
# whose lib/ holds the C library <compiler> links with; empty where the
# compiler names none.
function(christmas_day_compiler_runtime out compiler)
  execute_process(COMMAND ${compiler} -print-file-name=libc.so.6
    OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_QUIET)
  set(runtime "")
  if(rc EQUAL 0 AND IS_ABSOLUTE "${libc}")
    cmake_path(NORMAL_PATH libc)
    cmake_path(GET libc PARENT_PATH lib)
    cmake_path(GET lib PARENT_PATH runtime)
  endif()
  set(${out} "${runtime}" PARENT_SCOPE)
endfunction()
