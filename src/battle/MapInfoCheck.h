#pragma once
#include <string>
#include <vector>

#include "battle/MapInfo.h"
#include "battle/Player.h"

namespace hex::MapInfoCheck {

// What each value of a map description and of a player list may be. Maps arrive from pasted
// text, editor slots, records and rooms; a value outside its range refuses the whole input
// (with `why` saying which value) before it reaches the rules' arithmetic or an index.
inline constexpr int MAX_TILES = 65536;          // tile indices travel as 16 bits
inline constexpr int MAX_START_POWER = 255;      // a tile's power in the map data is one byte
inline constexpr int MAX_ROUND_TIME = 86400;     // seconds per turn
inline constexpr int MAX_STYLE = 65535;          // tile style entries (creeps 0, blocks 255)

// The description itself, and its own player list.
bool Check(const MapInfo& info, std::string* why);
// Any list of participants: a map's own, a record's, a room's. (Which computer players exist
// is the set-up's to say: it refuses an unknown one by name.)
bool CheckPlayers(const std::vector<Player>& players, std::string* why);

}  // namespace hex::MapInfoCheck
