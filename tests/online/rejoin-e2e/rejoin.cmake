# Coming back to an online battle end to end: a room server with a 12 s grace and two headless
# copies; one is killed and comes back, then the server is killed (about a minute, mostly idle).
if(TARGET hexpanse AND TARGET hexpanse-server)
  add_test(NAME rejoin.headless_run
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/rejoin-run.sh $<TARGET_FILE:hexpanse> $<TARGET_FILE:hexpanse-server>
      ${CMAKE_CURRENT_LIST_DIR}/server.json ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/rejoin-run)
  # Several copies play to timed scripts: alone, so a busy machine cannot make one miss a tap.
  set_tests_properties(rejoin.headless_run PROPERTIES RUN_SERIAL TRUE TIMEOUT 240 LABELS e2e ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
