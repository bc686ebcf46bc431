# End to end: the cover, the home page, a sponsor break, continuing, and bad input.
if(TARGET hexpanse AND TARGET hexpanse-cli AND TARGET hexpanse-assets)
  add_test(NAME frontend.home_e2e
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DCLI=$<TARGET_FILE:hexpanse-cli>
      -DTOOL=$<TARGET_FILE:hexpanse-assets> -DASSETS=$<TARGET_FILE_DIR:hexpanse>/assets
      -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/e2e -DOUT=${PROJECT_BINARY_DIR}/home-run
      -P ${CMAKE_CURRENT_LIST_DIR}/e2e/HomeRun.cmake.in)
  set_tests_properties(frontend.home_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
