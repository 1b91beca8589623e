# Checks the package tests share.
#   OUT: their scratch folder; LAUNCHER: what runs a foreign binary, if any.

function(expect_in text what)
  if(NOT text MATCHES "${what}")
    message(FATAL_ERROR "package lacks ${what}:\n${text}")
  endif()
endfunction()

# The installed program answers a year.
function(expect_answers program)
  file(WRITE ${OUT}/year "20\n5\n")
  execute_process(COMMAND ${LAUNCHER} ${program}
    INPUT_FILE ${OUT}/year OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  expect_in("${out}" "Il giorno di Natale dell'anno 2005 e' stato domenica\\.")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} exited with ${rc}")
  endif()
endfunction()
