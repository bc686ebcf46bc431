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
  include(${CMAKE_CURRENT_LIST_DIR}/../cli_steps.cmake)
  hex_cli_sim_twice(hash result round --setup ${WORK} --max-rounds ${CAP})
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
