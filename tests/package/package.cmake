# The Debian packages, unpacked into a scratch root and run from there (label package).
if(TARGET hexpanse AND TARGET hexpanse-cli AND TARGET hexpanse-server)
  add_test(NAME package.installed_runs
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package-run.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/package-run
            ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/tests/scenes/battle.script)
  # CPack installs and strips the whole game: one at a time, and away from the tests it would race.
  set_tests_properties(package.installed_runs PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300
    RESOURCE_LOCK package)
endif()

# The shipped freedesktop files pass their validators (when installed by scripts/bootstrap).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME package.desktop_entry_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/packaging/org.hexpanse.Hexpanse.desktop)
  set_tests_properties(package.desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error:")
endif()
if(APPSTREAMCLI)
  add_test(NAME package.metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --no-net --explain ${PROJECT_BINARY_DIR}/packaging/org.hexpanse.Hexpanse.metainfo.xml)
endif()

# The systemd unit parses as systemd reads it.
if(TARGET hexpanse-server)
  add_test(NAME package.service_unit_valid
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/unit-verify.sh ${PROJECT_SOURCE_DIR}/packaging/hexpanse-server.service
            $<TARGET_FILE:hexpanse-server> ${PROJECT_BINARY_DIR}/unit-verify)
  set_tests_properties(package.service_unit_valid PROPERTIES LABELS package SKIP_RETURN_CODE 77)
endif()
