# Records through hexpanse-cli with a real data folder: a finished ladder battle is archived and
# replays from the recent games; an interrupted one continues from the stored current record.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/../battle/cli_steps.cmake)
  # A run named by its arguments when it fails.
  macro(run var)
    hex_cli_run(${var} "'${ARGN}'" ${ARGN})
  endmacro()
  file(REMOVE_RECURSE "${WORK}")
  run(battle ladder --map 1002 --size 2 --grade 1 --seed 42 --data-dir ${WORK} --tables ${TABLES})
  string(JSON archived GET "${battle}" archived)
  string(JSON final GET "${battle}" hash)
  if(NOT archived STREQUAL "ar0")
    message(FATAL_ERROR "the first archived game went to '${archived}'")
  endif()
  file(STRINGS "${WORK}/analytics.jsonl" events)
  if(NOT events MATCHES "^\\{\"event\":\"game_over\",\"time\":\"[^\"]+\",\"mode\":1,\"style\":1001,\"map\":1002,\"size\":19,")
    message(FATAL_ERROR "the ladder start was reported as '${events}'")
  endif()
  run(replayed replay --archived ar0 --data-dir ${WORK} --tables ${TABLES})
  string(JSON hash GET "${replayed}" hash)
  if(NOT hash STREQUAL final)
    message(FATAL_ERROR "the archived game replays to ${hash}, it ended in ${final}")
  endif()
  # Stopped after round 3: the current record stays in the store and continues where it stopped.
  run(battle sim --setup ${SETUP} --record --trace --max-rounds 3 --data-dir ${WORK})
  string(JSON moments LENGTH "${battle}" trace)
  math(EXPR lastMoment "${moments} - 1")
  string(JSON instrs GET "${battle}" trace ${lastMoment} 0)
  run(continued continue --stored 1 --data-dir ${WORK} --instrs ${instrs})
  string(JSON hash GET "${continued}" hash)
  string(JSON expected GET "${battle}" trace ${lastMoment} 1)
  if(NOT hash STREQUAL expected)
    message(FATAL_ERROR "the stored record continues to ${hash}, the battle was in ${expected}")
  endif()
  return()
endif()

if(TARGET hexpanse-cli AND HEX_TABLES_FILE)
  add_test(NAME cli.records.store_archive_continue
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DTABLES=${HEX_TABLES_FILE}
            -DSETUP=${PROJECT_SOURCE_DIR}/tests/battle/data/sim-9x9-two-humans.json
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-records -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(cli.records.store_archive_continue PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  # Damaged or impossible input: one error line, exit code 2.
  foreach(case
      "bad-record|replay|--record|AAAA"
      "not-base64|continue|--record|@@@"
      "no-record|replay"
      "negative-cut|continue|--record|AAAA|--instrs|-3"
      "empty-record|continue|--record|AAAAAAAAAAAAAAAA|--instrs|5"
      "unknown-map|ladder|--map|9999|--size|1|--grade|1|--tables|${HEX_TABLES_FILE}"
      "missing-size|ladder|--map|1001|--grade|1|--tables|${HEX_TABLES_FILE}")
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts name)
    add_test(NAME cli.records.refuses.${name}
      COMMAND sh -c "err=$(\"$0\" \"$@\" 2>&1 >/dev/null); rc=$?; test $rc -eq 2 && test -n \"$err\" && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1"
              $<TARGET_FILE:hexpanse-cli> ${parts})
  endforeach()
endif()
