# Online battles end to end: a room server on loopback, a headless copy of the game and copies of
# the headless tool in one room; digest lines compared, records replayed.
if(TARGET hexpanse AND TARGET hexpanse-server AND TARGET hexpanse-cli)
  # A member that sends what copies must refuse.
  add_executable(online-forge-peer ${CMAKE_CURRENT_LIST_DIR}/ForgePeer.cpp)
  target_link_libraries(online-forge-peer PRIVATE hexnet)
  foreach(run 1 2 3 4 5)
    # Run 4 leaves a killed copy away for good: its server keeps a seat only 3 s.
    set(config ${PROJECT_SOURCE_DIR}/tests/online/net/rooms-fixture.json)
    if(run EQUAL 4)
      set(config ${CMAKE_CURRENT_LIST_DIR}/grace-server.json)
    endif()
    add_test(NAME online.run${run}
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/online-run.sh ${run} $<TARGET_FILE:hexpanse> $<TARGET_FILE:hexpanse-cli>
        $<TARGET_FILE:hexpanse-server> ${config} ${CMAKE_CURRENT_LIST_DIR}
        ${PROJECT_BINARY_DIR}/online-run${run} $<TARGET_FILE:online-forge-peer>)
    # Several copies play to timed scripts: alone, so a busy machine cannot make one miss a tap.
    set_tests_properties(online.run${run} PROPERTIES RUN_SERIAL TRUE TIMEOUT 180 LABELS "online;e2e" ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
