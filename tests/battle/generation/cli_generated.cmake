# Generated maps through hexpanse-cli: `gen --svg` draws one per ladder generator, a battle runs on
# one, and a request the generator cannot build is refused. Included by tests/CMakeLists.txt; run
# with `cmake -P` (ACTION=svg) to perform one drawing.
if(CMAKE_SCRIPT_MODE_FILE)
  if(ACTION STREQUAL "svg")
    file(REMOVE ${OUT})
    execute_process(COMMAND ${CLI} gen --setup ${SETUP} --svg ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gen exited with ${rc}: ${err}")
    endif()
    file(READ ${OUT} svg)
    if(NOT svg MATCHES "^<svg ")
      message(FATAL_ERROR "${OUT} is not an SVG picture")
    endif()
    # One hexagon per tile, and every one of the eight seats on the map.
    string(REGEX MATCHALL "<polygon " hexes "${svg}")
    list(LENGTH hexes count)
    if(NOT count EQUAL ${TILES})
      message(FATAL_ERROR "${count} hexes drawn for ${TILES} tiles")
    endif()
    string(JSON players LENGTH "${out}" players)
    if(NOT players EQUAL 8)
      message(FATAL_ERROR "the state lists ${players} players")
    endif()
  else()
    message(FATAL_ERROR "unknown ACTION '${ACTION}'")
  endif()
  return()
endif()

set(HEX_GEN_DATA ${CMAKE_CURRENT_LIST_DIR}/data)
foreach(creator 1001 1002 1003 1004 1005)
  add_test(NAME cli.gen.svg.${creator}
    COMMAND ${CMAKE_COMMAND} -DACTION=svg -DCLI=$<TARGET_FILE:hexpanse-cli> -DTILES=725
            -DSETUP=${HEX_GEN_DATA}/ladder-${creator}-8p.json -DOUT=${CMAKE_CURRENT_BINARY_DIR}/ladder-${creator}-8p.svg
            -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
add_test(NAME cli.refuses.gen-start-rows-off-the-map
  COMMAND ${CMAKE_COMMAND} -DACTION=refused -DCLI=$<TARGET_FILE:hexpanse-cli>
          "-DARGS=gen|--setup|${HEX_GEN_DATA}/bad-1003-12p-25-rows.json" "-DEXPECT=at least 27 rows"
          -P ${CMAKE_CURRENT_LIST_DIR}/../cli.cmake)
# A whole battle on a generated map with the shrinking zone, twice alike.
add_test(NAME cli.sim.generated-shrinking-zone-twice-same-hash
  COMMAND ${CMAKE_COMMAND} -DACTION=sim-twice -DCLI=$<TARGET_FILE:hexpanse-cli>
          -DSETUP=${HEX_GEN_DATA}/ladder-1005-8p.json -P ${CMAKE_CURRENT_LIST_DIR}/../cli.cmake)
