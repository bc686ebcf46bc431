# The four asset packages, built from content/ into OUT (one folder per package name).
function(hex_asset_packages game out)
  set(content ${PROJECT_SOURCE_DIR}/content)
  hex_build_tool(tool hexpanse-assets apps/hexpanse/tools/hexpanse-assets)
  if(NOT tool)
    message(FATAL_ERROR "A cross build of ${game} needs HEXPANSE_HOST_BUILD (a host build with hexpanse-assets)")
  endif()

  # Sprite sheet "UISheet.png" from every SVG of content/art (packed at 1 pixel per art pixel),
  # on two pages: what the start draws (art/start.txt), and the rest. Each page is also written
  # as a pixel file that loads without decoding. The map thumbnails' mini tiles (art/mini)
  # travel as SVG: they are drawn at their exact pixel sizes when a thumbnail renderer starts.
  hex_glob(art ${content}/art/*.svg)
  hex_glob(mini ${content}/art/mini/*.svg)
  set(mini_copies)
  foreach(m IN LISTS mini)
    list(APPEND mini_copies --copy ${m})
  endforeach()
  set(ui ${out}/textures/ui)
  add_custom_command(OUTPUT ${ui}/UISheet.png ${ui}/UISheet.json ${ui}/UISheet.pixels ${ui}/UISheet-1.png
      ${ui}/UISheet-1.pixels ${ui}/manifest.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ui}
    COMMAND ${tool} sheet ${ui}/UISheet.png ${ui}/UISheet.json 1 --start ${content}/art/start.txt ${art}
    COMMAND ${tool} manifest ${ui} textures/ui 1 assets/textures/ui/ --file UISheet.png ${mini_copies}
    DEPENDS ${tool_DEPENDS} ${art} ${mini} ${content}/art/start.txt
    COMMENT "Packing the sprite sheet" VERBATIM)

  # Sounds: rendered from the recipes by our generator.
  hex_glob(recipes ${content}/sounds/*.txt)
  set(snd ${out}/audios/sounds)
  set(wavs)
  set(files)
  foreach(r IN LISTS recipes)
    get_filename_component(n ${r} NAME_WE)
    list(APPEND wavs ${snd}/${n}.wav)
    list(APPEND files --file ${n}.wav)
  endforeach()
  add_custom_command(OUTPUT ${wavs} ${snd}/manifest.json
    COMMAND ${tool} sounds ${snd} ${recipes}
    COMMAND ${tool} manifest ${snd} audios/sounds 1 assets/audios/sounds/ ${files}
    DEPENDS ${tool_DEPENDS} ${recipes}
    COMMENT "Generating the sounds" VERBATIM)

  # Templates are built in code; the package lists the names it offers.
  set(tpl ${out}/prefabs/templates)
  set(names AchievementComplete Coin CollectionLite CollectionPage CreatorForm Fog GameAssistant GamePause
    GameResult GameSummary GateChapterPage GateResult GetTileStyle HudBubble HudFloating LanguageSelector
    LeaderboardPage MapDetail PlaygroundPage PopupRoot ProductionStaff PurchasePrompt Ripple SponsorBreak StandardHint Target Tile)
  set(virtual)
  foreach(n IN LISTS names)
    list(APPEND virtual --virtual ${n})
  endforeach()
  add_custom_command(OUTPUT ${tpl}/manifest.json
    COMMAND ${tool} manifest ${tpl} prefabs/templates 1 assets/prefabs/templates/ ${virtual}
    DEPENDS ${tool_DEPENDS} COMMENT "Listing the templates" VERBATIM)

  # Content tables: the compiled table file, once the content folder (added after this one)
  # has said where it is made.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL hex_tables_after_content [[${game}]] [[${out}]])")

  add_custom_target(${game}_assets ALL DEPENDS ${ui}/UISheet.png ${wavs} ${tpl}/manifest.json)
  add_dependencies(${game} ${game}_assets)
endfunction()

function(hex_tables_after_content game out)
  if(NOT TARGET content_tables)
    message(STATUS "No content table file to pack into ${game}'s assets")
    return()
  endif()
  set(tables ${out}/rawdata/tables)
  hex_build_tool(tool hexpanse-assets apps/hexpanse/tools/hexpanse-assets)
  add_custom_command(OUTPUT ${tables}/AllTables.bytes ${tables}/manifest.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tables}
    COMMAND ${tool} manifest ${tables} rawdata/tables 1 assets/rawdata/tables/
      --copy ${HEX_TABLES_FILE}
    DEPENDS ${tool_DEPENDS} ${HEX_TABLES_FILE}
    COMMENT "Packing the content tables" VERBATIM)
  add_custom_target(${game}_tables ALL DEPENDS ${tables}/AllTables.bytes ${tables}/manifest.json)
  add_dependencies(${game}_tables content_tables)
  add_dependencies(${game} ${game}_tables)
endfunction()
