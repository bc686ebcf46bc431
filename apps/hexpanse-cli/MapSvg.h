#pragma once
#include <string>

#include "battle/Map.h"

namespace hex::cli {

// An SVG picture of a map: hexes coloured by terrain and owner, strongholds ringed, power
// numbers on owned tiles. North (the last row) is up, as in the game.
std::string MapToSvg(const Map& map, const std::string& title);

}  // namespace hex::cli
