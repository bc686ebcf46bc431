// A copy coming back to a 12-seat room after 40 rounds rebuilds the battle from the room's log
// (read the log, build the battle from the room's seeds, replay every move), against replaying
// the same battle's record as the command-line tool does, in the same run. Twelve careful hands
// play, so the battle lasts its rounds; the copy rebuilt is the host's own seat, so both must
// reach the host's digest (a copy whose person was beaten ends its battle early).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/Storage.h"
#include "battle/Battle.h"
#include "battle/RandomX.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/OnlineBattle.h"
#include "online/net/RoomRules.h"
#include "online/net/Protocol.h"
#include "online/net/RejoinLog.h"
#include "records/Session.h"

namespace hex {
namespace {

// Play runs one battle on a host copy and keeps its room values, log, record and closing digest in
// a static that both benchmarks share. The rebuild goes from log to plan to slots to a new battle
// and then catches up move by move; the replay feeds the record's steps to another new battle.
// Each pass starts from a fresh Copy and must end on the host's digest, otherwise the benchmark is
// skipped with an error, so a time is never reported for a battle that went another way.
constexpr int SEATS = 12;
constexpr int ROUNDS = 40;

// The battle is built on the other two, so the order of the fields matters: the store and the
// session are constructed before it and destroyed after it.
struct Copy {
    MemoryKeyValueStore store;
    Session session;
    Battle battle{store, session};
};

// Picks a move for whoever is to act, from the core's own lists of possible tiles. The upper end
// of Range is exclusive, as its use for indexes shows. The choice depends only on the battle and
// on d, so the same seed gives the same moves.
Instr HandMove(BattleCore& core, RandomX& d) {
    const std::uint8_t seat = core.Operator()->Seat;
    if (core.Step() == BattleStep::Expand) {
        const std::vector<Tile*> e = core.GetExpandableTiles(seat);
        // A careful hand: the battle lasts its forty rounds.
        if (e.empty() || d.Range(0, 5) != 0) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
        const Tile* s = e[static_cast<std::size_t>(d.Range(0, static_cast<int>(e.size())))];
        const std::vector<Tile*> t = core.GetTargets(s);
        if (t.empty()) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
        return Instr(Instr::CODE_EXPAND, seat, s->Index, t[static_cast<std::size_t>(d.Range(0, static_cast<int>(t.size())))]->Index);
    }
    // In the growing step one draw in six ends the step early. The tests for no points and no
    // tiles come first, because the draws below need a range that is not empty: with 3 points,
    // Range(1, 4) gives 1 to 3.
    const std::vector<Tile*> g = core.GetGrowableTiles(seat);
    const int points = core.Operator()->Point;
    if (points == 0 || g.empty() || d.Range(0, 6) == 0) return Instr(Instr::CODE_GROWUP_END, seat, 0, 0);
    const Tile* tile = g[static_cast<std::size_t>(d.Range(0, static_cast<int>(g.size())))];
    return Instr(Instr::CODE_GROWUP, seat, tile->Index, static_cast<std::uint16_t>(d.Range(1, points + 1)));
}

// The room's values, slots, log and the record of a copy that played through.
struct Played {
    RoomRules::RoomValues values;
    std::vector<std::shared_ptr<Multiplayer>> slots;
    std::vector<net::LogEntry> log;
    Record record;
    int rounds = 0;
    std::uint64_t digest = 0;  // the host's, where the room stands
};

// Makes one human slot per seat, with tokens p0 to p11, and gives each a different row of the base
// tile styles. The table must hold at least twelve such rows, since at() throws beyond the end.
std::vector<std::shared_ptr<Multiplayer>> Slots() {
    std::vector<std::int32_t> styles;
    for (const auto& [entry, row] : *TableDataManager::GetRawDataTable(TableDataSheet::TileStyle))
        if (auto* style = dynamic_cast<const TileStyleTableData*>(row.get()); style && style->Base()) styles.push_back(style->Entry());
    std::vector<std::shared_ptr<Multiplayer>> out;
    for (int k = 0; k < SEATS; ++k) {
        auto slot = std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), styles.at(static_cast<std::size_t>(k)));
        slot->State = MultiplayerState::Human;
        slot->Token = slot->Name = "p" + std::to_string(k);
        out.push_back(slot);
    }
    return out;
}

const Played* Play() {
    static std::optional<Played> played;
    static bool tried = false;
    if (tried) return played ? &*played : nullptr;
    // Set before the work, so a failed attempt is remembered as well: the second benchmark then
    // gets null at once.
    tried = true;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ifstream in(exe.parent_path().parent_path() / "content" / "AllTables.bytes", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    if (!TableDataManager::Parse(Bytes(bytes.begin(), bytes.end()))) return nullptr;
    const auto* maps = TableDataManager::GetRawDataTable(TableDataSheet::LadderMap);
    if (!maps || maps->empty()) return nullptr;
    std::string why;
    auto values = RoomRules::ReadRoomValues(
        RoomRules::MakeRoomProperties("0.1.0", 20261225, 4021, maps->begin()->first, SEATS, 30, false, false), &why);
    if (!values) return nullptr;
    Played p;
    p.values = *values;
    p.slots = Slots();
    Copy host;
    if (!RoomRules::BuildBattle(host.battle, p.values, SEATS, p.slots, *p.slots[0], nullptr, &why)) return nullptr;
    std::uint32_t seq = 0;
    // Appends a log entry as if a member had sent it. Sequence numbers start at 1, and the
    // sender's number is the slot index plus one, so slot 0 writes as member 1.
    const auto add = [&](std::uint8_t code, int member, Bytes content) {
        p.log.push_back({++seq, code, {member + 1, p.slots[static_cast<std::size_t>(member)]->Token}, std::move(content)});
    };
    add(net::LogEntry::MASTER, 0, {});
    add(Protocol::PLAYER_LIST, 0, Protocol::PlayerList(p.slots));
    add(Protocol::BATTLE_INIT, 0, Protocol::BattleInit());
    BattleCore& core = host.battle.Core();
    RandomX hand(7);
    while (core.Step() != BattleStep::Finish) {
        const Player& op = *core.Operator();
        if (op.Automator != 0) {
            // Computer moves are not logged. A copy that rebuilds the battle has to arrive at them
            // by itself.
            core.AI_Tick();
            continue;
        }
        // Where a copy coming back stops too: a person to move, with nothing queued.
        if (core.Round() > ROUNDS) break;
        // Finds the slot that holds the operator's seat. The search has no end test, so it relies
        // on each person in the battle having a slot.
        int member = 0;
        while (p.slots[static_cast<std::size_t>(member)]->Seat != op.Seat) ++member;
        const Instr move = HandMove(core, hand);
        add(Protocol::INSTR, member, Protocol::Instr(move));
        host.battle.TheHub().Input(move, member != 0);
    }
    // The results are copied out here because the host copy is destroyed when this function
    // returns.
    p.rounds = core.Round();
    p.digest = core.StateDigest();
    p.record = host.battle.TheRecorder().TheRecord();
    played = std::move(p);
    return &*played;
}

void BM_RejoinRebuild(benchmark::State& state) {
    const Played* p = Play();
    if (p == nullptr) return state.SkipWithError("no battle to rebuild");
    for (auto _ : state) {
        Copy back;
        std::string why;
        // The token p0 asks for the plan as the host's own member, the one whose digest is
        // compared below.
        std::optional<RejoinPlan> plan = ReadRejoinLog(p->log, SEATS, "p0", &why);
        if (!plan) return state.SkipWithError(why.c_str());
        std::vector<std::shared_ptr<Multiplayer>> slots;
        // The slots are made anew from what the log says and not taken from Play. Their order must
        // stay the plan's, because myIndex is a position in this list.
        for (const Protocol::Slot& s : plan->slots) {
            auto slot = std::make_shared<Multiplayer>(s.index, s.style);
            slot->State = static_cast<MultiplayerState>(s.state);
            slot->Token = s.token;
            slot->Name = s.name;
            slots.push_back(slot);
        }
        if (!RoomRules::BuildBattle(back.battle, p->values, SEATS, slots, *slots[plan->myIndex], nullptr, &why))
            return state.SkipWithError(why.c_str());
        OnlineBattle::CatchUp(back.battle, slots, plan->steps);
        // Equal digests show that the log alone led to the host's position. The message names both
        // rounds to tell a battle that stopped early from one that took another course.
        if (back.battle.Core().StateDigest() != p->digest) {
            const std::string why2 = "the rebuild went elsewhere: round " + std::to_string(back.battle.Core().Round()) +
                                     (back.battle.Core().Step() == BattleStep::Finish ? " (over)" : "") + " against " +
                                     std::to_string(p->rounds);
            return state.SkipWithError(why2.c_str());
        }
    }
    state.counters["rounds"] = p->rounds;
    state.counters["log"] = static_cast<double>(p->log.size());
}
BENCHMARK(BM_RejoinRebuild)->Unit(benchmark::kMillisecond);

// The baseline: the command-line replay of the same battle's record.
void BM_RecordReplay(benchmark::State& state) {
    const Played* p = Play();
    if (p == nullptr) return state.SkipWithError("no battle to replay");
    for (auto _ : state) {
        Copy replay;
        std::string why;
        BattleCore& core = replay.battle.Core();
        if (!core.InitReplay(p->record, &why)) return state.SkipWithError(why.c_str());
        Recorder& recorder = replay.battle.TheRecorder();
        // Computer seats tick by themselves and persons take their next recorded step. The record
        // stops where the host stopped, so running out of steps ends the loop as well.
        while (core.Step() != BattleStep::Finish && core.Round() <= ROUNDS) {
            if (core.Operator()->Automator != 0) core.AI_Tick();
            else if (recorder.IsEnd()) break;
            else replay.battle.TheHub().Input(recorder.NextStep(), false);
        }
        if (core.StateDigest() != p->digest) return state.SkipWithError("the replay went elsewhere");
    }
    state.counters["rounds"] = p->rounds;
}
BENCHMARK(BM_RecordReplay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
