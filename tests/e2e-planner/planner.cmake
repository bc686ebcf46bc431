# What the end-to-end programs that plan taps share (tests/hud-e2e, tests/campaign-e2e): the
# planner of timed scripts and the reading of a run's data folder.
if(TARGET hexgame)
  add_library(hexpanse-e2e-planner STATIC
    ${CMAKE_CURRENT_LIST_DIR}/TapPlanner.cpp ${CMAKE_CURRENT_LIST_DIR}/StoredRun.cpp)
  target_include_directories(hexpanse-e2e-planner PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(hexpanse-e2e-planner PUBLIC hexgame)
endif()
