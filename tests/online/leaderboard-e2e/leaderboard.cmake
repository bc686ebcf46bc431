# The leaderboards end to end: a real backend on loopback, two profiles winning ladder battles in
# headless copies of the game, the board seen by one of them, forged and edited records.
# The winning taps come from the battle run's planner (tests/scenes/hud.cmake, same conditions).
if(TARGET hexpanse AND TARGET hexgame AND TARGET hexpanse-assets AND TARGET hexpanse-server)
  add_executable(hexpanse-leaderboard-e2e ${CMAKE_CURRENT_LIST_DIR}/LeaderboardE2e.cpp)
  target_link_libraries(hexpanse-leaderboard-e2e PRIVATE hexnet hexcore)
  add_test(NAME leaderboard.headless_run
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/leaderboard-run.sh $<TARGET_FILE:hexpanse> $<TARGET_FILE:hexpanse-server>
      $<TARGET_FILE:hexpanse-cli> $<TARGET_FILE:hexpanse-hud-e2e> $<TARGET_FILE:hexpanse-leaderboard-e2e>
      $<TARGET_FILE_DIR:hexpanse>/assets ${PROJECT_BINARY_DIR}/leaderboard-run)
  set_tests_properties(leaderboard.headless_run PROPERTIES TIMEOUT 300 LABELS e2e ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
