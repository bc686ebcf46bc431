#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "battle/MapInfo.h"

namespace hex::MapTextCheck {

// What a pasted map text may be before the editor takes it. Looser than any map the editor
// makes only where the game's own writer is looser; anything else is refused whole.
inline constexpr std::size_t MAX_TEXT = 64 * 1024;      // characters of pasted text
inline constexpr std::size_t MAX_INFLATED = 64 * 1024;  // bytes after inflating
inline constexpr int MIN_SIZE = 7;                      // columns and rows
inline constexpr int MAX_SIZE = 63;
inline constexpr int MIN_PLAYERS = 2;
inline constexpr int MAX_POWER = 99;
inline constexpr std::size_t MAX_NAME = 32;  // characters (code points)

// Reads a pasted map text. On a refusal `reason` says which rule failed and the result is none;
// nothing is logged here (the caller logs and shows its message). A text without a player
// list gets none: the caller gives the map its default participants. Bits 24-31 of each map
// word are cleared.
std::optional<MapInfo> Read(std::string_view text, std::string& reason);

// The value rules alone, for a description read some other way (an editor slot). Its
// participants are checked only when it has any; seats in the map data are then checked
// against MaxPlayers.
bool CheckValues(const MapInfo& info, std::string& reason);

// A name as the editor keeps it: valid UTF-8, at most MAX_NAME characters, no control characters.
bool IsValidName(std::string_view name, std::string& reason);

}  // namespace hex::MapTextCheck
