#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Map.h"
#include "battle/MapInfo.h"
#include "records/Options.h"
#include "records/Profile.h"

namespace hex {

// The orientation chosen for the battle screen (the engine's screen orientation has the same values).
enum class DisplayOrientation : std::int32_t { Portrait = 0, Landscape = 1 };

// The session: the profile, the options and the values pages hand to each other.
// One process-wide instance. Only the profile and the options are stored.
class GameData {
public:
    static GameData& Instance();

    Profile TheProfile;
    Options TheOptions;
    int LeaderboardVersion = 0;   // leaderboard data version seen
    int AssistantPage = 0;        // help page to open
    bool SceneOpening = false;    // the battle's opening still runs; touches are ignored
    Vec2 CameraBound;             // largest camera position of the battle
    bool CameraCylinder = false;  // the battle map wraps
    Vec2 CameraStart;             // first camera position of the battle
    bool ShowPowers = true;
    bool Rotatable = true;
    DisplayOrientation Orientation = DisplayOrientation::Portrait;
    std::vector<int> NewStyles;  // unlocked and not yet looked at
    bool FirstPassGate = false;  // the gate just won was won for the first time
    int EditorMapSlot = 0;
    std::optional<MapInfo> EditorMapInfo;
    TileType EditorTileType = TileType::Hollow;
    int EditorPlayerIndex = 0;
    std::string HomeReturnPage;  // the home sub-page to show when the home scene opens next
    std::deque<int> AchievementComplete;  // completed, not yet announced
    bool AchievementCompleteShow = false;
    std::vector<std::uint8_t> AchieveSeats;  // other seats met in the person's expansions this turn

    // A new session (tests).
    void Reset() { *this = GameData{}; }
};

}  // namespace hex
