# hexpanse-server --check-config: the shipped configuration passes; a bad file gets exit 2 and
# one line saying what is wrong, and the server never starts.
if(NOT TARGET hexpanse-server)
  return()
endif()
set(dir ${PROJECT_BINARY_DIR}/check-config)
file(WRITE ${dir}/no-threads.json "{\"rooms\": {\"threads\": 0}}\n")
file(WRITE ${dir}/no-regions.json "{\"rooms\": {\"regions\": []}}\n")
file(WRITE ${dir}/bad-grace.json "{\"rooms\": {\"rejoinGraceSeconds\": -1}}\n")
file(WRITE ${dir}/not-json.json "{\"rooms\": \n")
file(WRITE ${dir}/no-service.json "{\"other\": {}}\n")
file(WRITE ${dir}/no-title-file.json "{\"backend\": {\"titles\": [\"nope.json\"]}}\n")
file(WRITE ${dir}/bad-db.json "{\"backend\": {\"db\": \"mysql://x\"}}\n")
add_test(NAME server.check_config.shipped
  COMMAND hexpanse-server --check-config ${PROJECT_SOURCE_DIR}/packaging/hexpanse-server.json)
set_tests_properties(server.check_config.shipped PROPERTIES PASS_REGULAR_EXPRESSION ": ok\n$")
foreach(case
    "no-threads|rooms.threads must be 1..256"
    "no-regions|rooms.regions must name at least one region"
    "bad-grace|rooms.rejoinGraceSeconds must be 0..3600"
    "not-json|parse error"
    "no-service|names no service"
    "no-title-file|cannot read .*nope.json"
    "bad-db|backend.db must be sqlite:PATH or postgresql://"
    "missing|cannot read")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 says)
  add_test(NAME server.check_config.${name}
    COMMAND sh -c "err=$(\"$0\" --check-config \"$1\" 2>&1 >/dev/null); rc=$?; echo \"$err\"; test $rc -eq 2 && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1 && echo 'exit 2 with one line'"
            $<TARGET_FILE:hexpanse-server> ${dir}/${name}.json)
  set_tests_properties(server.check_config.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${says}.*exit 2 with one line"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
