# End-to-end runs of the battle screen: a ladder battle played headless by a script to its end,
# then its record replayed with the replay console.
if(TARGET hexpanse AND TARGET hexgame AND TARGET hexpanse-assets)
  add_executable(hexpanse-hud-e2e ${PROJECT_SOURCE_DIR}/tests/hud-e2e/HudE2e.cpp)
  target_link_libraries(hexpanse-hud-e2e PRIVATE hexpanse-e2e-planner)
  add_dependencies(hexpanse-hud-e2e hexpanse)
  add_test(NAME hud.ladder_battle_and_replay
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DTOOL=$<TARGET_FILE:hexpanse-assets>
      -DE2E=$<TARGET_FILE:hexpanse-hud-e2e> -DASSETS=$<TARGET_FILE_DIR:hexpanse>/assets
      -DREPLAY=${PROJECT_SOURCE_DIR}/tests/hud-e2e/replay.script -DOUT=${PROJECT_BINARY_DIR}/hud-run
      -P ${PROJECT_SOURCE_DIR}/tests/hud-e2e/HudRun.cmake.in)
  set_tests_properties(hud.ladder_battle_and_replay PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
