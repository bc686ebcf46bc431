# Computer players of every strength through hexpanse-cli. Included by tests/CMakeLists.txt to
# register the runs; run with `cmake -P` to perform one.
if(CMAKE_SCRIPT_MODE_FILE)
  # Every seat of SETUP plays STRENGTH: the battle must end by round CAP, the same twice.
  file(READ ${SETUP} doc)
  string(JSON count LENGTH "${doc}" players)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON doc SET "${doc}" players ${i} Automator ${STRENGTH})
  endforeach()
  file(WRITE ${WORK} "${doc}")
  foreach(run 1 2)
    execute_process(COMMAND ${CLI} sim --setup ${WORK} --max-rounds ${CAP}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "sim exited with ${rc}: ${err}")
    endif()
    string(JSON hash${run} GET "${out}" hash)
    string(JSON result GET "${out}" result)
    string(JSON round GET "${out}" round)
  endforeach()
  if(NOT hash1 STREQUAL hash2)
    message(FATAL_ERROR "two runs differ: ${hash1} vs ${hash2}")
  endif()
  if(result EQUAL 0)
    message(FATAL_ERROR "strength ${STRENGTH} did not finish the battle by round ${CAP} (round ${round})")
  endif()
  return()
endif()

set(HEX_AUTOMATOR_DATA ${CMAKE_CURRENT_LIST_DIR}/data)
foreach(setup two-seats six-seats twelve-seats)
  foreach(strength 1 2 3 5)
    add_test(NAME cli.sim.${setup}.strength-${strength}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DSETUP=${HEX_AUTOMATOR_DATA}/${setup}.json
              -DSTRENGTH=${strength} -DCAP=200 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sim-${setup}-${strength}.json
              -P ${CMAKE_CURRENT_LIST_FILE})
  endforeach()
endforeach()

add_test(NAME cli.arena.tallies-every-strength
  COMMAND hexpanse-cli arena --setup ${HEX_AUTOMATOR_DATA}/two-seats.json --strengths 1,2,3,5 --battles 4)
set_tests_properties(cli.arena.tallies-every-strength PROPERTIES PASS_REGULAR_EXPRESSION
  "\"battles\":4,.*\"strengths\":\\[\\{[^]]*\"strength\":1,[^]]*\"strength\":2,[^]]*\"strength\":3,[^]]*\"strength\":5,")
foreach(case
    "unknown-strength|--strengths|1,4|4 is not a computer player"
    "no-battles|--battles|0|--battles must be at least 1")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts name)
  list(POP_BACK parts expect)
  list(JOIN parts "|" args)
  add_test(NAME cli.refuses.arena-${name}
    COMMAND ${CMAKE_COMMAND} -DACTION=refused -DCLI=$<TARGET_FILE:hexpanse-cli>
            "-DARGS=arena|--setup|${HEX_AUTOMATOR_DATA}/two-seats.json|${args}" "-DEXPECT=${expect}"
            -P ${CMAKE_CURRENT_LIST_DIR}/../cli.cmake)
endforeach()
