#pragma once
// Headless battles: the setup file the battle commands read and the state they print.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleTypes.h"
#include "records/Session.h"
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

// Sets up the battle (BattleCore.Init, or InitNew with a new current record) from a setup. Until
// a content table file is loaded the grade rows 1-4 are built in (ScoreBonus 100). Throws
// UsageError when the set-up fails.
void InitBattle(Battle& battle, const BattleSetup& setup, bool newRecord = false);

// The grade rows 1-4 (ScoreBonus 100) when no content table file provides them.
void InstallBuiltInGrades();

// The battle's state as one JSON object; `result` is what the battle ended with (1 won,
// -1 lost, 0 still going).
nlohmann::ordered_json StateJson(const BattleCore& core, int result);

// The command's battle with its session (profile and options), on the store of the run (the
// data folder's when one was opened before); keeps the result the battle ends with and silences
// the rules' log while a command runs (the commands print one JSON object and at most one error
// line).
class BattleSession {
public:
    BattleSession();
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;
    int Result() const;
    Battle& TheBattle() { return _battle; }
    BattleCore& Core() { return _battle.Core(); }
    Session& Person() { return _session; }

private:
    class EndWatcher final : public INotificationSubscriber {
    public:
        std::vector<std::string> AttentionList() override;
        void Notify(const Notification& n) override;
        int result = 0;
    };

    Session _session;
    Battle _battle;
    EndWatcher _watcher;
};

}  // namespace hex::cli
