# Finding the programs a step needs, for the build, the packaging, the
# release and the tests alike. Included at configure time.
#
# christmas_day_missing_programs(<var> <program>=<package>...) sets <var> to
# the pairs of the programs this machine lacks, as given (a program is a
# name on the PATH, or an absolute path).
#
# Every package asked about is remembered (the global property
# christmas_day_needed_packages), so that the tests can hold
# tests/install_tools.sh to what the build and the tests look for.
#
# christmas_day_missing_packages(<var> <program>=<package>...) sets <var> to
# the Debian packages that bring what this machine lacks, each named once,
# ready for "apt-get install".
#
# christmas_day_missing_locale(<var> <locale>) sets <var> to why a test
# cannot run in <locale> (say, it_IT.UTF-8) on this machine, or to nothing
# where it can; the package that makes locales is remembered too.
#
# add_skipped_test(<name> <reason>) stands for a test whose tools are missing
# on this machine: reported as skipped, with the reason, never as passed.
include_guard(GLOBAL)

function(christmas_day_missing_programs out)
  set(missing "")
  foreach(need IN LISTS ARGN)
    string(REPLACE "=" ";" pair ${need})
    list(GET pair 0 program)
    list(GET pair 1 package)
    set_property(GLOBAL APPEND PROPERTY christmas_day_needed_packages
      ${package})
    if(IS_ABSOLUTE ${program})
      # Where a package puts it outside the PATH.
      if(NOT EXISTS ${program})
        list(APPEND missing ${need})
      endif()
      continue()
    endif()
    find_program(christmas_day_tool_${program} ${program})
    if(NOT christmas_day_tool_${program})
      list(APPEND missing ${need})
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

function(christmas_day_missing_packages out)
  christmas_day_missing_programs(missing ${ARGN})
  list(TRANSFORM missing REPLACE "^.*=" "")
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing " " missing)
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

function(christmas_day_missing_locale out locale)
  set_property(GLOBAL APPEND PROPERTY christmas_day_needed_packages locales)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
  # locale -a names them as the C library does: it_IT.utf8.
  string(REPLACE ".UTF-8" ".utf8" listed "${locale}")
  string(REPLACE "." "\\." listed "${listed}")
  if(locales MATCHES "(^|\n)${listed}\n")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "needs the locale ${locale} (apt-get install locales, then \
${locale} in /etc/locale.gen and locale-gen)" PARENT_SCOPE)
  endif()
endfunction()

function(add_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
endfunction()
