/*
 * Gives tile kinds, battle modes and turn steps fixed 32-bit values; the mode's number is also
 * sent to analytics.
 */
#pragma once
#include <cstdint>

namespace hex {

enum class TileType : std::int32_t { Hollow = 0, Plain = 1, Stronghold = 2, Mountain = 3, Water = 4 };

enum class BattleMode : std::int32_t { Challenge = 0, Tournament = 1, Multiplayer = 2, Debugging = 3, Playback = 4 };

enum class BattleStep : std::int32_t { Expand = 0, Growup = 1, Finish = 2 };

}  // namespace hex
