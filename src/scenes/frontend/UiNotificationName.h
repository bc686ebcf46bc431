/*
 * Gives each notification of the scenes and pages a named string constant and gathers them all in
 * one array. Each constant's text equals its identifier, so a name seen in a log or a debugger can
 * be searched for directly in the code. The constants join the namespace hex::NotificationName, so
 * a new one must not reuse an identifier already declared there. They are inline, so including the
 * header in many sources still gives one definition of each. A new name needs two edits: its
 * constant and its entry in AllUi.
 */
#pragma once
#include <array>

#include "battle/NotificationName.h"
#include "scenes/frontend/UiNotificationName.h"

namespace hex::NotificationName {

// The names only scenes and pages post on the bus; the battle's own are in
// battle/NotificationName.h.
inline constexpr const char* NotifySceneLoad = "NotifySceneLoad";
inline constexpr const char* NotifyPopupPush = "NotifyPopupPush";
inline constexpr const char* NotifyPopupPop = "NotifyPopupPop";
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
// From here on the names start with PlayFab instead of Notify, so code that selects names by the
// Notify prefix would pass over these eight.
inline constexpr const char* PlayFabGetTitleData = "PlayFabGetTitleData";
inline constexpr const char* PlayFabUpdateUserName = "PlayFabUpdateUserName";
inline constexpr const char* PlayFabUpdateUserData = "PlayFabUpdateUserData";
inline constexpr const char* PlayFabGetUserData = "PlayFabGetUserData";
inline constexpr const char* PlayFabGetStatistics = "PlayFabGetStatistics";
inline constexpr const char* PlayFabUpdateStatistics = "PlayFabUpdateStatistics";
inline constexpr const char* PlayFabGetLeaderboardTop = "PlayFabGetLeaderboardTop";
inline constexpr const char* PlayFabGetLeaderboardAround = "PlayFabGetLeaderboardAround";

// The size is written out and has to follow the list. An entry added without raising 32 does not
// compile, but a size raised without an entry does, and leaves a null pointer at the end for
// whoever walks the array. A constant missing from the list goes unnoticed by the compiler.
inline constexpr std::array<const char*, 32> AllUi = {
    NotifySceneLoad,
    NotifyPopupPush,
    NotifyPopupPop,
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
    PlayFabGetTitleData,
    PlayFabUpdateUserName,
    PlayFabUpdateUserData,
    PlayFabGetUserData,
    PlayFabGetStatistics,
    PlayFabUpdateStatistics,
    PlayFabGetLeaderboardTop,
    PlayFabGetLeaderboardAround,
};

}  // namespace hex::NotificationName
