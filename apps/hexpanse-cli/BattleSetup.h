#pragma once
// Headless battles: the setup file the battle commands read and the state they print.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleTypes.h"
#include "battle/MapInfo.h"
#include "battle/Player.h"

namespace hex::cli {

struct BattleSetup {
    BattleMode mode = BattleMode::Tournament;
    MapInfo map;
    std::vector<Player> players;
    std::uint8_t mySeat = 1;
};

// Reads a setup file; throws UsageError naming the fault.
BattleSetup ReadSetup(const std::string& path);
BattleSetup ParseSetup(const nlohmann::json& doc);

// Sets up the battle (BattleCore.Init) from a setup. Until a content table file is loaded the
// grade rows 1-4 are built in (ScoreBonus 100). Throws UsageError when the set-up fails.
void InitBattle(const BattleSetup& setup);

// The battle's state as one JSON object; `result` is what the battle ended with (1 won,
// -1 lost, 0 still going).
nlohmann::ordered_json StateJson(int result);

// Keeps the result the battle ends with and silences the rules' log while a command runs
// (the commands print one JSON object and at most one error line).
class BattleSession {
public:
    BattleSession();
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;
    int Result() const;
};

}  // namespace hex::cli
