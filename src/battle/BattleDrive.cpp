/*
 * Runs a battle to its end with nothing on screen. One loop lets the core tick while a computer
 * player holds the turn and otherwise calls a supplied callback for a single move. One callback
 * draws a random instruction, the other takes the next one from the record, and both pass it to
 * the battle's hub.
 */
#include "battle/BattleDrive.h"

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "records/Recorder.h"

namespace hex::BattleDrive {
namespace {

// A run past this many steps is stuck: no battle takes that long.
constexpr long MAX_ITERATIONS = 1000000;

// With no operator set the answer is false, so the loop ticks the core instead of asking for a
// move.
bool PersonInTurn(const BattleCore& core) { return core.Operator() != nullptr && core.Operator()->Automator == 0; }

}  // namespace

Instr RandomMove(BattleCore& core, RandomX& d) {
    const std::uint8_t seat = core.Operator()->Seat;
    if (core.Step() == BattleStep::Expand) {
        const std::vector<Tile*> e = core.GetExpandableTiles(seat);
        // With no tile to expand from, no die is rolled here; the order of these draws decides how
        // a seed plays out.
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
    // The upper bound is exclusive, as in the index draws: 3 points allow a value of 1 to 3.
    const int value = d.Range(1, points + 1);
    return Instr(Instr::CODE_GROWUP, seat, tile->Index, static_cast<std::uint16_t>(value));
}

bool PlayOut(Battle& battle, int maxRounds, const std::function<bool(Battle&)>& person) {
    BattleCore& core = battle.Core();
    long iterations = 0;
    while (core.Step() != BattleStep::Finish && core.Round() <= maxRounds) {
        // Computer ticks and person's moves both count towards the limit.
        if (++iterations > MAX_ITERATIONS) return false;
        if (!PersonInTurn(core)) {
            core.AI_Tick();
        } else if (!person(battle)) {
            // Running out of moves still returns true; only the step limit gives false.
            break;
        }
    }
    return true;
}

bool PlayAtRandom(Battle& battle, int personSeed, int maxRounds, std::vector<Moment>* trace) {
    RandomX d(personSeed);
    return PlayOut(battle, maxRounds, [&d, trace](Battle& b) {
        BattleCore& core = b.Core();
        // Taken before the input, so the digest describes the state the move was chosen in.
        if (trace != nullptr) trace->push_back({b.TheRecorder().InstrsCount(), core.StateDigest()});
        b.TheHub().Input(RandomMove(core, d), false);
        return true;
    });
}

bool PlayRecord(Battle& battle, int maxRounds) {
    return PlayOut(battle, maxRounds, [](Battle& b) {
        Recorder& recorder = b.TheRecorder();
        if (recorder.IsEnd()) return false;
        b.TheHub().Input(recorder.NextStep(), false);
        return true;
    });
}

}  // namespace hex::BattleDrive
