# Libraries of the engine layer (SDL2 and friends, fontconfig, tweeny).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)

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
endfunction()
