#pragma once
#include <array>

namespace hex::NotificationName {

// The names the battle posts on its bus (the scenes' own are beside them, in
// scenes/frontend/UiNotificationName.h). Where the constant differs from the string, the
// string is what travels.
inline constexpr const char* NotifySceneJump = "NotifySceneJump";
inline constexpr const char* NotifyBattleStart = "NotifyGameStart";
inline constexpr const char* NotifyExpandStart = "NotifyExpandStart";
inline constexpr const char* NotifyExpand = "NotifyExpand";
inline constexpr const char* NotifyExpandEnd = "NotifyExpandEnd";
inline constexpr const char* NotifyGrowup = "NotifyGrowup";
inline constexpr const char* NotifyGrowupEnd = "NotifyGrowupEnd";
inline constexpr const char* NotifyOperatorSet = "NotifyOperatorSet";
inline constexpr const char* NotifyTileClear = "NotifyClearTiles";
inline constexpr const char* NotifyTileDestroy = "NotifyDestroyTiles";
inline constexpr const char* NotifyPlayerDefeated = "NotifyPlayerDefeated";
inline constexpr const char* NotifyPlayerSurrender = "NotifyPlayerSurrender";
inline constexpr const char* NotifyBattleEnd = "NotifyBattleEnd";
inline constexpr const char* NotifyAddScore = "NotifyAddScore";
inline constexpr const char* NotifySubPower = "NotifySubPower";
inline constexpr const char* NotifyTileAlpha = "NotifyTileAlpha";

inline constexpr std::array<const char*, 16> All = {
    NotifySceneJump,
    NotifyBattleStart,
    NotifyExpandStart,
    NotifyExpand,
    NotifyExpandEnd,
    NotifyGrowup,
    NotifyGrowupEnd,
    NotifyOperatorSet,
    NotifyTileClear,
    NotifyTileDestroy,
    NotifyPlayerDefeated,
    NotifyPlayerSurrender,
    NotifyBattleEnd,
    NotifyAddScore,
    NotifySubPower,
    NotifyTileAlpha,
};

}  // namespace hex::NotificationName
