#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "battle/MapInfo.h"

namespace hex::MapTextCheck {

// How a pasted map text is read before the editor takes it: its size, its Base64 and zlib form,
// nothing left over. The values it carries are then held to the editor's map rules
// (MapInfoCheck::CheckEditorMap); anything else is refused whole.
inline constexpr std::size_t MAX_TEXT = 64 * 1024;      // characters of pasted text
inline constexpr std::size_t MAX_INFLATED = 64 * 1024;  // bytes after inflating

// Reads a pasted map text. On a refusal `reason` says which rule failed and the result is none;
// nothing is logged here (the caller logs and shows its message). A text without a player
// list gets none: the caller gives the map its default participants. Bits 24-31 of each map
// word are cleared.
std::optional<MapInfo> Read(std::string_view text, std::string& reason);

}  // namespace hex::MapTextCheck
