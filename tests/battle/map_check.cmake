# hexpanse-cli map decode --check: the editor's paste check from the command line.
if(CMAKE_SCRIPT_MODE_FILE)
  # Encode the JSON map, then decode the text with the check: it must pass and keep its players.
  execute_process(COMMAND ${CLI} map encode ${MAP} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "encode failed: ${err}")
  endif()
  string(STRIP "${text}" text)
  execute_process(COMMAND ${CLI} map decode --check ${text} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${WANT_RC})
    message(FATAL_ERROR "decode --check gave ${rc}, wanted ${WANT_RC}: ${err}")
  endif()
  if(DEFINED EXPECT AND NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "output does not mention '${EXPECT}': ${out}${err}")
  endif()
  return()
endif()

set(HEX_MAP_DATA ${CMAKE_CURRENT_LIST_DIR}/data)
add_test(NAME cli.map.check-passes-an-editor-map
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DMAP=${HEX_MAP_DATA}/editor-map.json -DWANT_RC=0
          "-DEXPECT=\"Players\":\\[\\{\"Seat\":1" -P ${CMAKE_CURRENT_LIST_FILE})
# The battle set-up map keeps power on an unowned stronghold, which a pasted map may not.
add_test(NAME cli.map.check-refuses-power-on-unowned
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DMAP=${HEX_MAP_DATA}/bad-unowned-power.json -DWANT_RC=2
          "-DEXPECT=refused map text: cell 40 is unowned with power 3" -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli.map.check-refuses-damaged-text
  COMMAND ${CMAKE_COMMAND} -DACTION=refused -DCLI=$<TARGET_FILE:hexpanse-cli> "-DARGS=map|decode|--check|eJz="
          "-DEXPECT=refused map text: the text is not valid Base64" -P ${CMAKE_CURRENT_LIST_DIR}/cli.cmake)
