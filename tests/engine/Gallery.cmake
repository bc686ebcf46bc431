# End-to-end: the gallery played headless by a script (taps, a drag, typing, screenshots).
if(TARGET hexpanse AND TARGET hexpanse-assets)
  add_test(NAME engine.gallery_headless
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hexpanse> -DTOOL=$<TARGET_FILE:hexpanse-assets>
      -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/gallery.script -DOUT=${PROJECT_BINARY_DIR}/gallery-run -DMODE=gallery
      -P ${CMAKE_CURRENT_LIST_DIR}/GalleryRun.cmake.in)
  set_tests_properties(engine.gallery_headless PROPERTIES TIMEOUT 180 LABELS e2e)
endif()
