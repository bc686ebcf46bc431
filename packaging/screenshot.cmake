# Takes the store screenshot headless: hexpanse-cli records a seeded ladder battle, the game
# replays it under packaging/screenshot.script and shoots it.
# cmake -DCLI=... -DGAME=... -DTABLES=... -DSCRIPT=... -DWORK=DIR -DOUT=FILE -P screenshot.cmake
foreach(var CLI GAME TABLES SCRIPT WORK OUT)
  if(NOT ${var})
    message(FATAL_ERROR "screenshot.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CLI} ladder --map 1001 --size 3 --grade 2 --seed 7 --record --tables ${TABLES}
  OUTPUT_VARIABLE state RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hexpanse-cli ladder failed (${rc})")
endif()
string(JSON record GET "${state}" record)
file(WRITE ${WORK}/record.txt "${record}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    ${GAME} --headless --fixed-dt --size 1280x720 --data-dir ${WORK}/data --script ${SCRIPT}
    --shots ${WORK} --replay @${WORK}/record.txt
  OUTPUT_FILE ${WORK}/game.out ERROR_FILE ${WORK}/game.log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/battle.png)
  message(FATAL_ERROR "the game took no screenshot (${rc}): see ${WORK}/game.log")
endif()
file(COPY_FILE ${WORK}/battle.png ${OUT})
