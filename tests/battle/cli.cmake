# Headless battles through hexpanse-cli. Included by tests/CMakeLists.txt to register the runs;
# run with `cmake -P` (ACTION=...) to perform one.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)
  if(ACTION STREQUAL "sim-twice")
    # The same battle twice gives the same state, and it ends or reaches the round cap.
    hex_cli_sim_twice(hash1 result round --setup ${SETUP})
    if(NOT hash1 MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
      message(FATAL_ERROR "hash '${hash1}' is not 16 lowercase hex digits")
    endif()
    if(result EQUAL 0 AND round LESS_EQUAL 200)
      message(FATAL_ERROR "the battle neither ended nor reached the round cap (round ${round})")
    endif()
  elseif(ACTION STREQUAL "refused")
    # Bad arguments or input: exit code 2, one line on stderr, nothing on stdout.
    string(REPLACE "|" ";" args "${ARGS}")
    execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2)
      message(FATAL_ERROR "expected exit code 2, got ${rc}: ${err}")
    endif()
    string(STRIP "${err}" line)
    if(line STREQUAL "" OR line MATCHES "\n" OR NOT out STREQUAL "")
      message(FATAL_ERROR "expected one error line and no output; stderr: '${err}', stdout: '${out}'")
    endif()
    if(DEFINED EXPECT AND NOT line MATCHES "${EXPECT}")
      message(FATAL_ERROR "error line '${line}' does not mention '${EXPECT}'")
    endif()
  else()
    message(FATAL_ERROR "unknown ACTION '${ACTION}'")
  endif()
  return()
endif()

set(HEX_BATTLE_DATA ${CMAKE_CURRENT_LIST_DIR}/data)
add_test(NAME cli.sim.twice-same-hash
  COMMAND ${CMAKE_COMMAND} -DACTION=sim-twice -DCLI=$<TARGET_FILE:hexpanse-cli>
          -DSETUP=${HEX_BATTLE_DATA}/sim-9x9-two-humans.json -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli.gen.prints-state
  COMMAND hexpanse-cli gen --setup ${HEX_BATTLE_DATA}/sim-9x9-two-humans.json)
set_tests_properties(cli.gen.prints-state PROPERTIES
  PASS_REGULAR_EXPRESSION "^\\{\"round\":1,\"step\":0,\"operator\":1,\"mySeat\":1,\"result\":0,\"players\":")
foreach(case
    "no-setup|sim|--setup FILE is required"
    "missing-file|gen|--setup|${HEX_BATTLE_DATA}/no-such-file.json|cannot read"
    "unknown-seat|gen|--setup|${HEX_BATTLE_DATA}/bad-unknown-seat.json|seat 5"
    "bad-rounds|sim|--setup|${HEX_BATTLE_DATA}/sim-9x9-two-humans.json|--max-rounds|many|not an integer")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts name)
  list(POP_BACK parts expect)
  list(JOIN parts "|" args)
  add_test(NAME cli.refuses.${name}
    COMMAND ${CMAKE_COMMAND} -DACTION=refused -DCLI=$<TARGET_FILE:hexpanse-cli> "-DARGS=${args}"
            "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
