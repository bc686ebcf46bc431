/*
 * Holds compile-time integer constants for the rest of the program; as inline constexpr values in
 * a header they can be included by many source files without clashing definitions.
 */
#pragma once

namespace hex::GameConstant {

inline constexpr int BATTLE_VERSION = 17;  // record format version
inline constexpr int LEADERBOARD_VERSION = 1;
inline constexpr int PIXELS_PER_METER = 100;
inline constexpr int ADS_COIN = 100;
inline constexpr int ADS_BONUS_COUNT = 30;
inline constexpr int TOURNAMENT_UNLOCK_GATE = 1013;
inline constexpr int EDITOR_UNLOCK_GATE = 1023;
inline constexpr int MAX_PLAYERS = 12;
inline constexpr int MAX_GRADE = 4;
inline constexpr int UPGRADE_NEED_PLAYERS = 4;
inline constexpr int UNLOCK_EDITOR_SLOT_NEED_COIN = 1000;

}  // namespace hex::GameConstant
