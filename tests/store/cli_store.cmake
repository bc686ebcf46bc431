if(TARGET hexpanse-cli)
  add_test(NAME cli.store_set_get_keys_delete
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DOUT=${PROJECT_BINARY_DIR}/cli-store
      -P ${CMAKE_CURRENT_LIST_DIR}/StoreCli.cmake.in)
endif()
