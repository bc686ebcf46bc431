# A short backend load run: concurrent players, mixed requests and record uploads answer no 5xx
# (the full run is bench/load's default, by hand).
if(HEXPANSE_BENCH AND TARGET hexpanse-server AND TARGET hexnet)
  add_test(NAME server.backend_load_short
    COMMAND $<TARGET_FILE:hexpanse-backendload> --accounts 20 --requests 400 --connections 4 --uploads 5)
  set_tests_properties(server.backend_load_short PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "5xx or no answer: 0,")
endif()
