#pragma once
#include <array>
#include <string_view>

namespace hex::NotificationName {

// Every name posted on the bus. Where the constant differs from the string, the string is what travels.
inline constexpr const char* NotifySceneJump = "NotifySceneJump";
inline constexpr const char* NotifySceneLoad = "NotifySceneLoad";
inline constexpr const char* NotifyPopupPush = "NotifyPopupPush";
inline constexpr const char* NotifyPopupPop = "NotifyPopupPop";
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
inline constexpr const char* NotifySwitchFog = "NotifySwitchFog";
inline constexpr const char* NotifyNextExpandable = "NotifyNextExpandable";
inline constexpr const char* NotifyCurtainOpened = "NotifyCurtainOpened";
inline constexpr const char* NotifyBottomActived = "NotifyBottomActived";
inline constexpr const char* NotifyTileFocused = "NotifyTileFocused";
inline constexpr const char* NotifyNoneFocused = "NotifyNoneFocused";
inline constexpr const char* NotifyTileClicked = "NotifyTileClicked";
inline constexpr const char* NotifyShowBubble = "NotifyShowBubble";
inline constexpr const char* NotifyHideBubble = "NotifyHideBubble";
inline constexpr const char* NotifySkipAIShow = "NotifySkipAIShow";
inline constexpr const char* NotifyVirtualGrowup = "NotifyVirtualGrowup";
inline constexpr const char* NotifyAddScore = "NotifyAddScore";
inline constexpr const char* NotifySubPower = "NotifySubPower";
inline constexpr const char* NotifyTileAlpha = "NotifyTileAlpha";
inline constexpr const char* NotifyStyleSelected = "NotifyStyleSelected";
inline constexpr const char* NotifyStyleUnlocked = "NotifyStyleUnlocked";
inline constexpr const char* NotifyMapSelected = "NotifyMapSelected";
inline constexpr const char* NotifyMapUnlocked = "NotifyMapUnlocked";
inline constexpr const char* NotifyEditorDelete = "NotifyEditorDelete";
inline constexpr const char* NotifyEditorPaste = "NotifyEditorPaste";
inline constexpr const char* NotifyEditorMapName = "NotifyEditorMapName";
inline constexpr const char* NotifyEditorPlayerName = "NotifyEditorPlayerName";
inline constexpr const char* NotifyEditorPlayerStyle = "NotifyEditorPlayerStyle";
inline constexpr const char* NotifyEditorTileStyle = "NotifyEditorTileStyle";
inline constexpr const char* NotifyConnected = "NotifyConnected";
inline constexpr const char* NotifyDisconnected = "NotifyDisconnected";
inline constexpr const char* NotifyJoinedLobby = "NotifyJoinedLobby";
inline constexpr const char* NotifyRegionListReceived = "NotifyRegionListReceived";
inline constexpr const char* NotifyRoomListUpdate = "NotifyRoomListUpdate";
inline constexpr const char* NotifyJoinedRoom = "NotifyJoinedRoom";
inline constexpr const char* NotifyJoinRandomFailed = "NotifyJoinRandomFailed";
inline constexpr const char* ProtocolPlayerList = "ProtocolPlayerList";
inline constexpr const char* ProtocolPlayerInfo = "ProtocolPlayerInfo";
inline constexpr const char* ProtocolBattleInit = "ProtocolBattleInit";
inline constexpr const char* BackendGetTitleData = "BackendGetTitleData";
inline constexpr const char* BackendUpdateUserName = "BackendUpdateUserName";
inline constexpr const char* BackendUpdateUserData = "BackendUpdateUserData";
inline constexpr const char* BackendGetUserData = "BackendGetUserData";
inline constexpr const char* BackendGetStatistics = "BackendGetStatistics";
inline constexpr const char* BackendUpdateStatistics = "BackendUpdateStatistics";
inline constexpr const char* BackendGetLeaderboardTop = "BackendGetLeaderboardTop";
inline constexpr const char* BackendGetLeaderboardAround = "BackendGetLeaderboardAround";

inline constexpr std::array<const char*, 58> All = {
    NotifySceneJump,
    NotifySceneLoad,
    NotifyPopupPush,
    NotifyPopupPop,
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
    NotifySwitchFog,
    NotifyNextExpandable,
    NotifyCurtainOpened,
    NotifyBottomActived,
    NotifyTileFocused,
    NotifyNoneFocused,
    NotifyTileClicked,
    NotifyShowBubble,
    NotifyHideBubble,
    NotifySkipAIShow,
    NotifyVirtualGrowup,
    NotifyAddScore,
    NotifySubPower,
    NotifyTileAlpha,
    NotifyStyleSelected,
    NotifyStyleUnlocked,
    NotifyMapSelected,
    NotifyMapUnlocked,
    NotifyEditorDelete,
    NotifyEditorPaste,
    NotifyEditorMapName,
    NotifyEditorPlayerName,
    NotifyEditorPlayerStyle,
    NotifyEditorTileStyle,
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
    BackendGetTitleData,
    BackendUpdateUserName,
    BackendUpdateUserData,
    BackendGetUserData,
    BackendGetStatistics,
    BackendUpdateStatistics,
    BackendGetLeaderboardTop,
    BackendGetLeaderboardAround,
};

}  // namespace hex::NotificationName
