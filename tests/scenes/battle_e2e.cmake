# The battle scene end to end: a ladder battle played headless by a touch script (focus, attack,
# end the expand step, hold to grow, end the turn, computer players), screenshots at each stage,
# and the battle's final state digest against hexpanse-cli's replay of the record the game stored;
# then the game continues the stored battle and replays the record, each to the same digest.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}/shots")
  execute_process(
    COMMAND ${GAME} --headless --fixed-dt --data-dir ${OUT}/data --shots ${OUT}/shots --script ${SCRIPT}
            --ladder 1001 --size 2 --grade 1 --seed 7 --export-record ${OUT}/record.txt --digest ${OUT}/digest.txt
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}:\n${out}\n${err}")
  endif()
  file(GLOB shots "${OUT}/shots/*.png")
  list(LENGTH shots count)
  file(STRINGS ${SCRIPT} wanted REGEX " shot ")
  list(LENGTH wanted expected)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${count} screenshots, the script takes ${expected}")
  endif()
  foreach(shot IN LISTS shots)
    file(SIZE ${shot} size)
    # A blank 540x960 frame compresses to a few kilobytes; a drawn map does not.
    if(size LESS 20000)
      message(FATAL_ERROR "${shot} looks blank (${size} bytes)")
    endif()
  endforeach()
  file(STRINGS ${OUT}/digest.txt digest)
  execute_process(COMMAND ${CLI} replay --record @${OUT}/record.txt --tables ${TABLES}
    RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "replay exited with ${rc}: ${err}")
  endif()
  string(JSON hash GET "${replayed}" hash)
  string(JSON round GET "${replayed}" round)
  if(NOT hash STREQUAL digest)
    message(FATAL_ERROR "the game ended in ${digest}, its stored record replays to ${hash}")
  endif()
  if(round LESS 3)
    message(FATAL_ERROR "the script should reach round 3, the record stops in round ${round}")
  endif()
  # The game itself continues the stored battle and replays the exported record to the same state.
  foreach(how "continue|--continue" "replay|--replay;@${OUT}/record.txt")
    string(REPLACE "|" ";" parts "${how}")
    list(POP_FRONT parts name)
    file(MAKE_DIRECTORY "${OUT}/${name}")
    execute_process(
      COMMAND ${GAME} --headless --fixed-dt --data-dir ${OUT}/data --shots ${OUT}/${name} --script ${OPEN_SCRIPT}
              ${parts} --digest ${OUT}/${name}/digest.txt
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the game's ${name} exited with ${rc}:\n${out}\n${err}")
    endif()
    file(STRINGS ${OUT}/${name}/digest.txt reached)
    if(NOT reached STREQUAL digest)
      message(FATAL_ERROR "the game's ${name} ends in ${reached}, the battle ended in ${digest}")
    endif()
  endforeach()
  return()
endif()

if(TARGET hexpanse AND TARGET hexpanse-cli AND HEX_TABLES_FILE)
  add_test(NAME scenes.battle_headless
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DCLI=$<TARGET_FILE:hexpanse-cli>
      -DTABLES=${HEX_TABLES_FILE} -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/battle.script
      -DOPEN_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/battle-open.script
      -DOUT=${PROJECT_BINARY_DIR}/battle-run -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(scenes.battle_headless PROPERTIES TIMEOUT 200 LABELS e2e
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # Battles that cannot be opened: exit code 2 and one line saying why.
  file(WRITE ${PROJECT_BINARY_DIR}/battle-refusals/damaged-record.txt "not a record\n")
  foreach(case
      "unknown-map|--ladder|9999|--size|1|--grade|1"
      "ladder-without-size|--ladder|1001|--grade|1"
      "unknown-style|--ladder|1001|--size|1|--grade|1|--style|4242"
      "damaged-record|--replay|@${PROJECT_BINARY_DIR}/battle-refusals/damaged-record.txt"
      "missing-record-file|--replay|@${PROJECT_BINARY_DIR}/battle-refusals/none.txt"
      "nothing-to-continue|--continue"
      "unknown-recent-game|--replay|ar7"
      "short-safe-insets|--safe-insets|96,0,48|--ladder|1001|--size|1|--grade|1")
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts name)
    add_test(NAME scenes.battle_refuses.${name}
      COMMAND sh -c "err=$(\"$0\" \"$@\" 2>&1 >/dev/null | grep '^hexpanse: '); \"$0\" \"$@\" >/dev/null 2>&1; test $? -eq 2 && test -n \"$err\" && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1"
              $<TARGET_FILE:hexpanse> --headless --data-dir ${PROJECT_BINARY_DIR}/battle-refusals/data-${name} ${parts})
    set_tests_properties(scenes.battle_refuses.${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
