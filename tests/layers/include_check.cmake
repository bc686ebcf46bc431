# The layers of the code: the tree keeps to the allowed include graph, and the check does fail
# on a wrong include planted in a small tree of its own.
add_test(NAME layers.include_check COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-includes)
add_test(NAME layers.include_check_planted
  COMMAND ${CMAKE_COMMAND} -DCHECK=${PROJECT_SOURCE_DIR}/scripts/check-includes
    -DTREE=${PROJECT_BINARY_DIR}/include-check-planted -P ${CMAKE_CURRENT_LIST_DIR}/IncludeCheckPlanted.cmake.in)

# The build graph: what makes an asset links no rules and no engine beyond the sheet builder,
# so touching those remakes no asset (ninja's own view of the inputs, libraries included).
if(CMAKE_GENERATOR MATCHES "Ninja" AND TARGET hexpanse)
  add_test(NAME layers.asset_steps_need_no_rules
    COMMAND ${CMAKE_COMMAND} -DNINJA=${CMAKE_MAKE_PROGRAM} -DBIN=${PROJECT_BINARY_DIR}
      "-DOUTPUTS=content/AllTables.bytes;apps/hexpanse/assets/textures/ui/UISheet.png;apps/hexpanse/assets/audios/sounds/manifest.json;apps/hexpanse/assets/prefabs/templates/manifest.json;apps/hexpanse/assets/rawdata/tables/manifest.json"
      -P ${CMAKE_CURRENT_LIST_DIR}/AssetInputs.cmake.in)
endif()
