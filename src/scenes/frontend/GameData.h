#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/MapInfo.h"
#include "records/Session.h"

namespace hex {

// The orientation chosen for the battle screen (the engine's screen orientation has the same values).
enum class DisplayOrientation : std::int32_t { Portrait = 0, Landscape = 1 };

// The game's session: what the rules and records see of it (Session: the profile, the options)
// and the display flags and values the pages hand to each other. One process-wide instance,
// the session of the game's own battle. Only the profile and the options are stored.
class GameData : public Session {
public:
    static GameData& Instance();

    int LeaderboardVersion = 0;   // leaderboard data version seen
    int AssistantPage = 0;        // help page to open
    bool SceneOpening = false;    // the battle's opening still runs; touches are ignored
    bool ShowPowers = true;
    bool Rotatable = true;
    DisplayOrientation Orientation = DisplayOrientation::Portrait;
    std::vector<int> NewStyles;  // unlocked and not yet looked at
    int EditorMapSlot = 0;
    std::optional<MapInfo> EditorMapInfo;
    TileType EditorTileType = TileType::Hollow;
    int EditorPlayerIndex = 0;
    std::string HomeReturnPage;  // the home sub-page to show when the home scene opens next
    bool AchievementCompleteShow = false;

    // A new session (tests).
    void Reset() { *this = GameData{}; }
    // The device's language as the platform names it ("ja-JP", "zh_CN.UTF-8"), told at start:
    // new options start in it. The session is made before main, so its options, not loaded yet,
    // are made again.
    void UseDeviceLanguage(const std::string& locale);
};

}  // namespace hex
