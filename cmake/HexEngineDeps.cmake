# Libraries of the engine layer (SDL2 and friends, fontconfig, tweeny).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
# The faces fontconfig picks for the game's scripts (Latin first, then Japanese, Chinese and
# Korean; the package depends on fonts-dejavu-core and fonts-droid-fallback), asked once here so
# a start needs no fontconfig search. When one of them is missing where the game runs,
# fontconfig is asked then, at the first character the faces found lack.
set(HEX_FONT_FACES "")
set(HEX_FONT_BOLD "")
find_program(HEX_FC_MATCH fc-match)
if(HEX_FC_MATCH)
  foreach(pattern "DejaVu Sans" "sans-serif:lang=ja" "sans-serif:lang=zh-cn" "sans-serif:lang=zh-tw" "sans-serif:lang=ko")
    execute_process(COMMAND ${HEX_FC_MATCH} -f "%{file}" "${pattern}" OUTPUT_VARIABLE face ERROR_QUIET
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(FIND "|${HEX_FONT_FACES}" "|${face}|" seen)
    if(face AND EXISTS "${face}" AND seen EQUAL -1 AND NOT face MATCHES "[|\"]")
      string(APPEND HEX_FONT_FACES "${face}|")
    endif()
  endforeach()
  execute_process(COMMAND ${HEX_FC_MATCH} -f "%{file}" "DejaVu Sans:bold" OUTPUT_VARIABLE HEX_FONT_BOLD ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# The engine stores settings through hexstore; until the store has code, the base library's
# interface stands in.
if(NOT TARGET hexstore)
  add_library(hexstore INTERFACE)
  target_link_libraries(hexstore INTERFACE hexbase)
endif()

function(hex_engine_link target)
  target_link_libraries(${target} PUBLIC SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
    SDL2_mixer::SDL2_mixer PkgConfig::FONTCONFIG)
  target_include_directories(${target} SYSTEM PRIVATE ${TWEENY_INCLUDE_DIR})
  target_compile_definitions(${target} PRIVATE HEXPANSE_VERSION="${PROJECT_VERSION}")
  target_compile_definitions(${target} PRIVATE HEX_FONT_FACES="${HEX_FONT_FACES}" HEX_FONT_BOLD="${HEX_FONT_BOLD}")
endfunction()
