#include "BattleDrive.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "CliInput.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "base/Storage.h"
#include "records/Recorder.h"
#include "store/AnalyticsFile.h"
#include "store/KeyValueStore.h"

namespace hex::cli {
namespace {

constexpr long MAX_ITERATIONS = 1000000;

bool PersonInTurn(const BattleCore& core) { return core.Operator() != nullptr && core.Operator()->Automator == 0; }

}  // namespace

Instr HumanMove(BattleCore& core, RandomX& d) {
    const std::uint8_t seat = core.Operator()->Seat;
    if (core.Step() == BattleStep::Expand) {
        const std::vector<Tile*> e = core.GetExpandableTiles(seat);
        if (e.empty() || d.Range(0, 8) == 0) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
        const Tile* s = e[static_cast<std::size_t>(d.Range(0, static_cast<int>(e.size())))];
        const std::vector<Tile*> t = core.GetTargets(s);
        const Tile* target = t[static_cast<std::size_t>(d.Range(0, static_cast<int>(t.size())))];
        return Instr(Instr::CODE_EXPAND, seat, s->Index, target->Index);
    }
    const std::vector<Tile*> g = core.GetGrowableTiles(seat);
    const int points = core.Operator()->Point;
    if (points == 0 || g.empty() || d.Range(0, 8) == 0) return Instr(Instr::CODE_GROWUP_END, seat, 0, 0);
    const Tile* tile = g[static_cast<std::size_t>(d.Range(0, static_cast<int>(g.size())))];
    const int value = d.Range(1, points + 1);
    return Instr(Instr::CODE_GROWUP, seat, tile->Index, static_cast<std::uint16_t>(value));
}

bool PlayOut(Battle& battle, int humanSeed, int maxRounds, nlohmann::ordered_json* trace) {
    BattleCore& core = battle.Core();
    RandomX d(humanSeed);
    long iterations = 0;
    while (core.Step() != BattleStep::Finish && core.Round() <= maxRounds) {
        if (++iterations > MAX_ITERATIONS) return false;
        if (!PersonInTurn(core)) {
            core.AI_Tick();
            continue;
        }
        if (trace != nullptr) trace->push_back({battle.TheRecorder().InstrsCount(), HashText(core)});
        battle.TheHub().Input(HumanMove(core, d), false);
    }
    return true;
}

bool PlayRecord(Battle& battle, int maxRounds) {
    BattleCore& core = battle.Core();
    Recorder& recorder = battle.TheRecorder();
    long iterations = 0;
    while (core.Step() != BattleStep::Finish && core.Round() <= maxRounds) {
        if (++iterations > MAX_ITERATIONS) return false;
        if (!PersonInTurn(core)) {
            core.AI_Tick();
        } else if (recorder.IsEnd()) {
            break;
        } else {
            battle.TheHub().Input(recorder.NextStep(), false);
        }
    }
    return true;
}

Record ReadRecordArg(const std::string& value) {
    std::string text = value.size() > 1 && value[0] == '@' ? ReadInput(value.substr(1)) : value;
    // A file written by a shell or an editor ends with a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::string error;
    std::optional<Record> record = Recorder::DecodeRecord(text, &error);
    if (!record) throw UsageError("--record: " + error);
    return std::move(*record);
}

bool OpenDataDir(Args& args) {
    static std::unique_ptr<KeyValueStore> store;
    static std::unique_ptr<AnalyticsFile> analytics;
    const std::optional<std::string> folder = args.Option("--data-dir");
    if (!folder) return false;
    if (folder->empty()) throw UsageError("--data-dir needs a folder");
    std::string error;
    store = KeyValueStore::Open(*folder, &error);
    if (!store) throw UsageError("--data-dir: " + error);
    Storage::Install(store.get());
    analytics = std::make_unique<AnalyticsFile>(*folder);
    Analytics::Install(analytics.get());
    return true;
}

std::string HashText(const BattleCore& core) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, core.StateDigest());
    return hash;
}

std::string CurrentRecordText(Battle& battle) { return Recorder::EncodeRecord(battle.TheRecorder().TheRecord()); }

}  // namespace hex::cli
