# The front-end pages end to end, headless: set-up, gallery, collection, a battle, settings and
# language, profile and replay, achievements and deleting the profile, with screenshots.
if(TARGET hexpanse AND TARGET hexpanse-cli AND TARGET hexgame AND TARGET hexstore AND HEX_TABLES_FILE)
  add_executable(hexpanse-pages-e2e ${PROJECT_SOURCE_DIR}/tests/pages-e2e/PagesE2e.cpp)
  target_link_libraries(hexpanse-pages-e2e PRIVATE hexgame hexstore)
  add_dependencies(hexpanse-pages-e2e hexpanse hexpanse-cli)
  add_test(NAME pages.headless_run
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DCLI=$<TARGET_FILE:hexpanse-cli>
      -DE2E=$<TARGET_FILE:hexpanse-pages-e2e> -DTABLES=${HEX_TABLES_FILE}
      -DSCRIPTS=${PROJECT_SOURCE_DIR}/tests/pages-e2e -DOUT=${PROJECT_BINARY_DIR}/pages-run
      -P ${PROJECT_SOURCE_DIR}/tests/pages-e2e/PagesRun.cmake.in)
  set_tests_properties(pages.headless_run PROPERTIES TIMEOUT 300 LABELS e2e ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
