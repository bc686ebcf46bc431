#pragma once
#include <cstddef>
#include <string>
#include <string_view>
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

// The editor's maps are narrower: what its form and brush can make.
inline constexpr int EDITOR_MIN_SIZE = 7;  // columns and rows
inline constexpr int EDITOR_MAX_SIZE = 63;
inline constexpr int EDITOR_MIN_PLAYERS = 2;
inline constexpr int EDITOR_MAX_POWER = 99;
inline constexpr std::size_t MAX_NAME = 32;  // characters (code points)

// The description itself, and its own player list.
bool Check(const MapInfo& info, std::string* why);
// Any list of participants: a map's own, a record's, a room's. (Which computer players exist
// is the set-up's to say: it refuses an unknown one by name.)
bool CheckPlayers(const std::vector<Player>& players, std::string* why);

// A map for an editor slot (pasted or stored): every rule of Check, and the editor's own
// sizes, cells (owner, seat and power), names and participant list. The participants are
// checked only when it has any (a text may carry none); their styles must be in the style table.
bool CheckEditorMap(const MapInfo& info, std::string* why);

// A name as the editor keeps it: valid UTF-8, at most MAX_NAME characters, no control characters.
bool IsValidName(std::string_view name, std::string* why);

}  // namespace hex::MapInfoCheck
