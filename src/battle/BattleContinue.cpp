// Setting a battle up again from its record: continuing an interrupted battle (the catch-up
// re-runs every turn up to where the person left it) and replaying a finished one.
#include "battle/BattleContinue.h"

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/GameConstant.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Archive.h"
#include "records/Recorder.h"

namespace hex {
namespace {

// The record's players as a set-up expects them: fresh, with nothing counted yet.
std::vector<Player> FreshPlayers(const std::vector<Player>& players) {
    std::vector<Player> out;
    out.reserve(players.size());
    for (const Player& p : players) {
        Player fresh;
        fresh.Seat = p.Seat;
        fresh.Ally = p.Ally;
        fresh.Name = p.Name;
        fresh.Automator = p.Automator;
        fresh.Style = p.Style;
        out.push_back(std::move(fresh));
    }
    return out;
}

// A battle with computer players always moves on, but damaged data must not hang the game.
constexpr long long MAX_CATCH_UP_TICKS = 10'000'000;

}  // namespace

bool BattleCore::InitContinue(const Record& record, std::string* error) {
    if (!Init(record.Mode, record.TheMapInfo, FreshPlayers(record.Players), record.MySeat, error)) return false;
    Recorder& recorder = _battle.TheRecorder();
    recorder.Insert(record);
    _synchronizing = true;
    Hub& hub = _battle.TheHub();
    for (long long ticks = 0;; ++ticks) {
        // A battle that already ended stops here: there is nothing left to continue.
        if (_step == BattleStep::Finish) break;
        const bool mine = _operator != nullptr && _operator->Seat == _mySeat;
        const bool person = _operator != nullptr && _operator->Automator == 0;
        if (mine || person) {
            // Another person's turn (a room battle) is caught up from their recorded instructions.
            if (recorder.IsEnd()) break;
            hub.Input(recorder.NextStep(), false);
        } else {
            if (ticks >= MAX_CATCH_UP_TICKS) {
                Log::Error("BattleCore.InitContinue: the catch-up does not come to an end; stopped");
                break;
            }
            AI_Tick();
        }
    }
    _synchronizing = false;
    return true;
}

bool BattleCore::InitReplay(const Record& record, std::string* error) {
    if (!Init(BattleMode::Playback, record.TheMapInfo, FreshPlayers(record.Players), record.MySeat, error)) return false;
    _battle.TheRecorder().Insert(record);
    _mapInfo.HasFog = false;
    return true;
}

namespace GameHelper {

const GateMapTableData* GateOf(const Record& record) {
    if (record.Mode != BattleMode::Challenge) return nullptr;
    return TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, record.TheMapInfo.GameEntry);
}

bool SetUpContinue(BattleCore& core, BattleMode mode, std::string* error) {
    const std::optional<Record> record = Recorder::LoadCurrent(core.TheBattle().Store(), mode);
    if (!record) {
        if (error) *error = "no readable stored battle of this mode";
        return false;
    }
    if (record->Version != GameConstant::BATTLE_VERSION) {
        if (error) *error = "the stored battle is of version " + std::to_string(record->Version);
        return false;
    }
    // Before the catch-up: it may end the battle, and the settlement reads the gate.
    core.SetGateData(GateOf(*record));
    if (record->Mode == BattleMode::Challenge && core.GateData() == nullptr)
        Log::Warning("SetUpContinue: gate " + std::to_string(record->TheMapInfo.GameEntry) + " is not in the tables");
    // The battle scene is built from the state the catch-up reaches, not from its notifications.
    NotificationCenter& bus = core.Bus();
    const bool enabled = bus.Enabled();
    bus.SetEnabled(false);
    const bool ready = core.InitContinue(*record, error);
    bus.SetEnabled(enabled);
    return ready;
}

bool OfferContinue(Battle& battle, BattleMode mode) {
    const std::optional<Record> record = Recorder::LoadCurrent(battle.Store(), mode);
    if (!record || record->Version != GameConstant::BATTLE_VERSION || record->Instrs.empty()) return false;
    BattleCore& core = battle.Core();
    // Nothing is drawn yet: the catch-up's notifications would only reach the page underneath.
    NotificationCenter& bus = battle.Bus();
    const bool enabled = bus.Enabled();
    bus.SetEnabled(false);
    core.SetGateData(GateOf(*record));
    const bool ready = core.InitContinue(*record);
    bus.SetEnabled(enabled);
    if (!ready) return false;
    if (core.Step() != BattleStep::Finish) return true;
    Log::Warning("OfferContinue: the stored battle had already ended; archived as it is");
    if (battle.TheRecorder().ArchiveCurrent()) SaveArchive(battle.TheSession(), battle.Store(), ArchiveKey::Profile);
    return false;
}

}  // namespace GameHelper
}  // namespace hex
