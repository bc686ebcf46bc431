# The lobby end to end: a room server on loopback and headless copies of the game in it.
if(TARGET hexpanse AND TARGET hexpanse-server)
  add_test(NAME lobby.headless_run
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/lobby-run.sh $<TARGET_FILE:hexpanse> $<TARGET_FILE:hexpanse-server>
      ${PROJECT_SOURCE_DIR}/tests/online/net/rooms-fixture.json ${CMAKE_CURRENT_LIST_DIR}
      ${PROJECT_BINARY_DIR}/lobby-run)
  # Several copies play to timed scripts: alone, so a busy machine cannot make one miss a tap.
  set_tests_properties(lobby.headless_run PROPERTIES RUN_SERIAL TRUE TIMEOUT 180 LABELS e2e ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
