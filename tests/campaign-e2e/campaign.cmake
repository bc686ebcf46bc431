# End-to-end run of the campaign pages, the tutorial and the gate popup.
if(TARGET hexpanse AND TARGET hexgame AND TARGET hexpanse-assets)
  add_executable(hexpanse-campaign-e2e ${PROJECT_SOURCE_DIR}/tests/campaign-e2e/CampaignE2e.cpp)
  target_include_directories(hexpanse-campaign-e2e PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hexpanse-campaign-e2e PRIVATE hexpanse-e2e-planner)
  add_dependencies(hexpanse-campaign-e2e hexpanse)
  add_test(NAME campaign.first_gate_and_chapters
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DTOOL=$<TARGET_FILE:hexpanse-assets>
      -DE2E=$<TARGET_FILE:hexpanse-campaign-e2e> -DASSETS=$<TARGET_FILE_DIR:hexpanse>/assets
      -DOUT=${PROJECT_BINARY_DIR}/campaign-run -P ${PROJECT_SOURCE_DIR}/tests/campaign-e2e/CampaignRun.cmake.in)
  set_tests_properties(campaign.first_gate_and_chapters PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
