# Input a hostile or careless user can give: each is refused with one line and exit code 2,
# quickly, where it used to overflow, read without end, crash or carry on silently.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

set(HARDEN_DIR ${PROJECT_BINARY_DIR}/hardening)
file(MAKE_DIRECTORY ${HARDEN_DIR})
# A map text (a generated 17x15 map) whose start powers are 2147483647 and -2147483648.
set(HARDEN_BAD_MAP_TEXT "eNpjZGBg4MgvSy1Ky8kvZ0xhTGSAAiYgFgRifiBmBWJGhv///9cDGQ0wFS+ZIfR/ZgibEcSxAWIdRogEAHOoC60=")
file(WRITE ${HARDEN_DIR}/huge-start.json "{\"Name\": \"x\", \"MapSeed\": 5, \"Creator\": 1001, \"MaxPlayers\": 2, \"MapCol\": 17, \"MapRow\": 15, \"MyStart\": 2147483647}\n")
file(WRITE ${HARDEN_DIR}/sim-huge-start.json
  "{\"mode\": 1, \"map\": {\"MapSeed\": 5, \"Creator\": 1001, \"MaxPlayers\": 2, \"MapCol\": 17, \"MapRow\": 15, \"AIStart\": -2147483648},\n"
  " \"players\": [{\"Seat\": 1, \"Ally\": 1, \"Automator\": 0}, {\"Seat\": 2, \"Ally\": 2, \"Automator\": 1}]}\n")
set(HARDEN_SETUP ${PROJECT_SOURCE_DIR}/tests/battle/data/sim-9x9-two-humans.json)

if(TARGET hexpanse-cli)
  foreach(case
      "hex-center-outside|hex|--cols|5|--rows|5|center|-1"
      "hex-at-nan|hex|--cols|5|--rows|5|at|nan|nan"
      "hex-at-infinity|hex|--cols|5|--rows|5|at|inf|0"
      "rand-range-overflows|rand|--seed|1|--range|-2147483648|2147483647"
      "sim-negative-round-cap|sim|--setup|${HARDEN_SETUP}|--max-rounds|-1"
      "sim-zero-round-cap|sim|--setup|${HARDEN_SETUP}|--max-rounds|0"
      "sim-negative-human-seed|sim|--setup|${HARDEN_SETUP}|--human-seed|-1"
      "sim-start-power-overflows|sim|--setup|${HARDEN_DIR}/sim-huge-start.json|--record"
      "ladder-negative-seed|ladder|--map|1001|--size|1|--grade|1|--seed|-1|--tables|${HEX_TABLES_FILE}"
      "ladder-negative-human-seed|ladder|--map|1001|--size|1|--grade|1|--human-seed|-5|--tables|${HEX_TABLES_FILE}"
      "replay-endless-device|replay|--record|@/dev/zero"
      "continue-endless-device|continue|--record|@/dev/zero"
      "replay-folder|replay|--record|@${HARDEN_DIR}"
      "tables-endless-device|tables|dump|/dev/zero"
      "map-decode-start-power|map|decode|${HARDEN_BAD_MAP_TEXT}"
      "map-encode-start-power|map|encode|${HARDEN_DIR}/huge-start.json")
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts name)
    add_test(NAME hardening.cli_refuses.${name}
      COMMAND sh -c "err=$(\"$0\" \"$@\" 2>&1 >/dev/null); rc=$?; test $rc -eq 2 && test -n \"$err\" && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1"
              $<TARGET_FILE:hexpanse-cli> ${parts})
    set_tests_properties(hardening.cli_refuses.${name} PROPERTIES TIMEOUT 20)
  endforeach()
  # A round cap below 1 replays nothing: refused, for a record that would replay.
  add_test(NAME hardening.cli_refuses.replay-negative-round-cap
    COMMAND sh -c "rec=$(\"$0\" sim --setup \"$1\" --record --max-rounds 3 | sed 's/.*\"record\":\"\\([^\"]*\\)\".*/\\1/'); test -n \"$rec\" || exit 1; \"$0\" replay --record \"$rec\" --max-rounds 3 >/dev/null || exit 1; err=$(\"$0\" replay --record \"$rec\" --max-rounds -2 2>&1 >/dev/null); test $? -eq 2 && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1"
            $<TARGET_FILE:hexpanse-cli> ${HARDEN_SETUP})
  set_tests_properties(hardening.cli_refuses.replay-negative-round-cap PROPERTIES TIMEOUT 20)
  # A fifo nobody writes to would block the open for ever.
  add_test(NAME hardening.cli_refuses.replay-fifo
    COMMAND sh -c "f=\"$1/fifo\"; rm -f \"$f\"; mkfifo \"$f\" || exit 1; \"$0\" replay --record \"@$f\" 2>/dev/null; rc=$?; rm -f \"$f\"; test $rc -eq 2"
            $<TARGET_FILE:hexpanse-cli> ${HARDEN_DIR})
  set_tests_properties(hardening.cli_refuses.replay-fifo PROPERTIES TIMEOUT 20)
  # Ranges far past the rules' own: the walk finds the whole map at once instead of 6^K branches.
  add_test(NAME hardening.cli_far_range COMMAND sh -c "test $(\"$0\" hex --cols 25 --rows 25 around 0 2147483647 | wc -l) -eq 624 && test $(\"$0\" hex --cols 25 --rows 25 --cylinder tiles 312 30 | wc -l) -eq 625"
            $<TARGET_FILE:hexpanse-cli>)
  set_tests_properties(hardening.cli_far_range PROPERTIES TIMEOUT 20)
endif()

if(TARGET hexpanse)
  foreach(case
      "negative-seed|--headless|--ladder|1001|--size|2|--grade|1|--seed|-1"
      "endless-replay-file|--headless|--replay|@/dev/zero"
      "replay-folder|--headless|--replay|@${HARDEN_DIR}")
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts name)
    add_test(NAME hardening.game_refuses.${name}
      COMMAND sh -c "HOME=\"$1\"; shift; XDG_DATA_HOME=\"$HOME/data\"; export HOME XDG_DATA_HOME; \"$0\" \"$@\" >/dev/null 2>&1; test $? -eq 2"
              $<TARGET_FILE:hexpanse> ${HARDEN_DIR}/home-${name} ${parts})
    set_tests_properties(hardening.game_refuses.${name} PROPERTIES TIMEOUT 30 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
  # An empty folder name is refused, not taken for the default folder.
  add_test(NAME hardening.game_refuses.empty-data-dir
    COMMAND sh -c "err=$(\"$0\" --headless --data-dir '' 2>&1 >/dev/null); rc=$?; test $rc -eq 2 && printf '%s' \"$err\" | grep -q 'data-dir needs a folder'"
            $<TARGET_FILE:hexpanse>)
  set_tests_properties(hardening.game_refuses.empty-data-dir PROPERTIES TIMEOUT 30 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  # A store cut short is kept aside, the game starts afresh and the start screen says so, once.
  if(TARGET hexpanse-cli AND HEX_TABLES_FILE)
    add_test(NAME hardening.game_sets_a_damaged_store_aside
      COMMAND sh -c "d=\"$2/damaged\"; rm -rf \"$d\"; \"$1\" ladder --map 1001 --size 1 --grade 1 --seed 3 --data-dir \"$d\" --tables \"$3\" >/dev/null || exit 1; head -c 8192 \"$d/store.sqlite\" > \"$d/cut\" && mv \"$d/cut\" \"$d/store.sqlite\" || exit 1; \"$0\" --headless --fixed-dt --seconds 2 --data-dir \"$d\" 2>&1 | grep -q 'Cover: The saved games could not be read' || exit 2; ls \"$d\" | grep -q '^store.sqlite.bad-' || exit 3; ! \"$0\" --headless --fixed-dt --seconds 2 --data-dir \"$d\" 2>&1 | grep -q 'damaged\\|could not be read'"
              $<TARGET_FILE:hexpanse> $<TARGET_FILE:hexpanse-cli> ${HARDEN_DIR} ${HEX_TABLES_FILE})
    set_tests_properties(hardening.game_sets_a_damaged_store_aside PROPERTIES TIMEOUT 60 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # SIGTERM ends a running game within a few seconds: cleanly from the frame loop, or by the
  # alarm (exit 142) when it came during the start-up.
  add_test(NAME hardening.game_stops_on_sigterm
    COMMAND sh -c "\"$0\" --headless --fixed-dt --seconds 100000 --data-dir \"$1/sigterm\" >/dev/null 2>&1 & p=$!; sleep 2; kill -TERM $p; i=0; while kill -0 $p 2>/dev/null; do i=$((i+1)); if [ $i -gt 50 ]; then kill -KILL $p; exit 1; fi; sleep 0.1; done; wait $p; rc=$?; test $rc -eq 0 -o $rc -eq 142"
            $<TARGET_FILE:hexpanse> ${HARDEN_DIR})
  set_tests_properties(hardening.game_stops_on_sigterm PROPERTIES TIMEOUT 30 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
