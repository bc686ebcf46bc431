# The backend's store tests once more on PostgreSQL: a throwaway cluster for the run (or the
# server HEXPANSE_TEST_PG names). Exit 77: the server programs are missing.
if(TARGET hexserver_tests)
  add_test(NAME server.postgres_store
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/with-postgres.sh $<TARGET_FILE:hexserver_tests> --gtest_filter=*/Postgres)
  set_tests_properties(server.postgres_store PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "HEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};HEX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endif()
