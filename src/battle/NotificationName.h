/*
 * Fixes the strings that events of the battle and the network session travel under.
 * NotificationCenter keys its subscriber lists by this text, so an event arrives only when poster
 * and subscriber use the same characters. A misspelt literal raises no error: Post finds no list
 * and returns, while a constant from here is checked by the compiler. The constants are plain C
 * strings; passing one to Post or AttentionList makes a std::string of it.
 */
#pragma once
#include <array>

namespace hex::NotificationName {

// The names the battle and the network session post on the bus (the scenes' own are beside them, in
// scenes/frontend/UiNotificationName.h). Where the constant differs from the string, the
// string is what travels.
inline constexpr const char* NotifySceneJump = "NotifySceneJump";
// Travels as "NotifyGameStart"; a subscriber that lists the literal "NotifyBattleStart" hears
// nothing.
inline constexpr const char* NotifyBattleStart = "NotifyGameStart";
inline constexpr const char* NotifyExpandStart = "NotifyExpandStart";
inline constexpr const char* NotifyExpand = "NotifyExpand";
inline constexpr const char* NotifyExpandEnd = "NotifyExpandEnd";
inline constexpr const char* NotifyGrowup = "NotifyGrowup";
inline constexpr const char* NotifyGrowupEnd = "NotifyGrowupEnd";
inline constexpr const char* NotifyOperatorSet = "NotifyOperatorSet";
// Travels as "NotifyClearTiles", with the words in another order than in the constant.
inline constexpr const char* NotifyTileClear = "NotifyClearTiles";
// Travels as "NotifyDestroyTiles", so a logged name has to be looked up by its string.
inline constexpr const char* NotifyTileDestroy = "NotifyDestroyTiles";
inline constexpr const char* NotifyPlayerDefeated = "NotifyPlayerDefeated";
inline constexpr const char* NotifyPlayerSurrender = "NotifyPlayerSurrender";
inline constexpr const char* NotifyBattleEnd = "NotifyBattleEnd";
inline constexpr const char* NotifyAddScore = "NotifyAddScore";
inline constexpr const char* NotifySubPower = "NotifySubPower";
inline constexpr const char* NotifyTileAlpha = "NotifyTileAlpha";

// Posted by the network session (the room service client).
inline constexpr const char* NotifyConnected = "NotifyConnected";
inline constexpr const char* NotifyDisconnected = "NotifyDisconnected";
inline constexpr const char* NotifyJoinedLobby = "NotifyJoinedLobby";
inline constexpr const char* NotifyRegionListReceived = "NotifyRegionListReceived";
inline constexpr const char* NotifyRoomListUpdate = "NotifyRoomListUpdate";
inline constexpr const char* NotifyJoinedRoom = "NotifyJoinedRoom";
inline constexpr const char* NotifyJoinRandomFailed = "NotifyJoinRandomFailed";
// The three Protocol names share the bus and its name space with the rest, so a filter on the
// prefix "Notify" would miss them.
inline constexpr const char* ProtocolPlayerList = "ProtocolPlayerList";
inline constexpr const char* ProtocolPlayerInfo = "ProtocolPlayerInfo";
inline constexpr const char* ProtocolBattleInit = "ProtocolBattleInit";
// Rejoining a battle: std::string (why) for the failure; the away/back payload is AwayNotice.
inline constexpr const char* NotifyRejoined = "NotifyRejoined";
// The reason must be posted as a std::string object: a bare literal would be stored in std::any as
// const char*, and Data<std::string>() would then return nullptr.
inline constexpr const char* NotifyRejoinFailed = "NotifyRejoinFailed";
inline constexpr const char* NotifyPlayerAway = "NotifyPlayerAway";
inline constexpr const char* NotifyPlayerBack = "NotifyPlayerBack";

// The length is written out: one entry more than 30 fails to compile, while a larger length
// without a new entry leaves a null pointer at the end. Compare entries by content, since == on
// them compares addresses.
inline constexpr std::array<const char*, 30> All = {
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
    NotifyConnected,
    NotifyDisconnected,
    NotifyJoinedLobby,
    NotifyRegionListReceived,
    NotifyRoomListUpdate,
    NotifyJoinedRoom,
    NotifyJoinRandomFailed,
    ProtocolPlayerList,
    ProtocolPlayerInfo,
    ProtocolBattleInit,
    NotifyRejoined,
    NotifyRejoinFailed,
    NotifyPlayerAway,
    NotifyPlayerBack,
};

}  // namespace hex::NotificationName
