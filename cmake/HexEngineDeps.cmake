# Libraries of the engine layer (SDL2 and friends, fontconfig, tweeny).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
# The Latin faces the game's package depends on (fonts-dejavu-core), found once here so a start
# needs no fontconfig search; fontconfig still finds them when they are elsewhere, and finds
# the fallback faces for other scripts when a text first needs one.
find_file(HEX_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts PATH_SUFFIXES truetype/dejavu NO_DEFAULT_PATH)
find_file(HEX_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts PATH_SUFFIXES truetype/dejavu NO_DEFAULT_PATH)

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
  foreach(face REGULAR BOLD)
    if(HEX_FONT_${face})
      target_compile_definitions(${target} PRIVATE HEX_FONT_${face}="${HEX_FONT_${face}}")
    endif()
  endforeach()
endfunction()
