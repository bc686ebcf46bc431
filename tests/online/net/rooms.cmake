# The room server runs once for the tests that need it, on a free port, stopped by its pid.
if(NOT TARGET hexpanse-server OR NOT TARGET hexnet_tests)
  return()
endif()
set(HEX_ROOMS_FIXTURE_DIR ${PROJECT_BINARY_DIR}/rooms-fixture)
add_test(NAME rooms.server.start
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/rooms-fixture.sh start ${HEX_ROOMS_FIXTURE_DIR}
          $<TARGET_FILE:hexpanse-server> ${CMAKE_CURRENT_LIST_DIR}/rooms-fixture.json)
add_test(NAME rooms.server.stop
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/rooms-fixture.sh stop ${HEX_ROOMS_FIXTURE_DIR})
set_tests_properties(rooms.server.start PROPERTIES FIXTURES_SETUP rooms_server)
set_tests_properties(rooms.server.stop PROPERTIES FIXTURES_CLEANUP rooms_server)

# The headless tool reads the fixture's lobby.
add_test(NAME rooms.cli.lists-the-lobby
  COMMAND sh -c "exec \"$1\" rooms --url ws://127.0.0.1:$(cat \"$2\"/port)/ --region us" sh
          $<TARGET_FILE:hexpanse-cli> ${HEX_ROOMS_FIXTURE_DIR})
set_tests_properties(rooms.cli.lists-the-lobby PROPERTIES FIXTURES_REQUIRED rooms_server
  PASS_REGULAR_EXPRESSION "^\\{\"region\":\"us\",\"regions\":\\[\\{\"code\":\"eu\",\"ping\":[0-9]+\\}")
