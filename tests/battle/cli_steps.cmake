# Steps the hexpanse-cli scripts share; they include this file when run with `cmake -P`. The
# test registration includes every *.cmake too: there it defines nothing.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# Runs `${LAUNCHER} ${CLI} <args>` into <var>; a non-zero exit stops the script, naming <label>.
function(hex_cli_run var label)
  execute_process(COMMAND ${LAUNCHER} ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label} exited with ${rc}: ${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# Runs `sim <args>` twice: both runs must end in the same hash, which goes to <hash> with the
# run's result and round.
function(hex_cli_sim_twice hash result round)
  foreach(run 1 2)
    hex_cli_run(out sim sim ${ARGN})
    string(JSON hash${run} GET "${out}" hash)
  endforeach()
  if(NOT hash1 STREQUAL hash2)
    message(FATAL_ERROR "two runs differ: ${hash1} vs ${hash2}")
  endif()
  string(JSON got_result GET "${out}" result)
  string(JSON got_round GET "${out}" round)
  set(${hash} "${hash1}" PARENT_SCOPE)
  set(${result} "${got_result}" PARENT_SCOPE)
  set(${round} "${got_round}" PARENT_SCOPE)
endfunction()
