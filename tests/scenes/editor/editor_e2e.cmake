# The map editor end to end, headless: see e2e/EditorRun.cmake.in.
if(TARGET hexpanse AND TARGET hexpanse-cli AND TARGET hexpanse-assets)
  add_test(NAME editor.e2e
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DCLI=$<TARGET_FILE:hexpanse-cli>
      -DTOOL=$<TARGET_FILE:hexpanse-assets> -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/e2e
      -DOUT=${PROJECT_BINARY_DIR}/editor-run -P ${CMAKE_CURRENT_LIST_DIR}/e2e/EditorRun.cmake.in)
  set_tests_properties(editor.e2e PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
