#include <iostream>

#include "BattleSetup.h"
#include "Cli.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/RandomX.h"

namespace hex::cli {
namespace {

constexpr long MAX_ITERATIONS = 1000000;

// A person who plays at random from its own dice: one instruction per call.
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

int RunSim(Args& args) {
    const auto path = args.Option("--setup");
    const int maxRounds = args.IntOption("--max-rounds", 200);
    const int humanSeed = args.IntOption("--human-seed", 1);
    args.Finish();
    if (!path) throw UsageError("--setup FILE is required");
    const BattleSetup setup = ReadSetup(*path);
    BattleSession session;
    InitBattle(setup);
    BattleCore& core = BattleCore::Instance();
    RandomX d(humanSeed);
    long iterations = 0;
    while (core.Step() != BattleStep::Finish && core.Round() <= maxRounds) {
        if (++iterations > MAX_ITERATIONS) {
            std::cout << StateJson(session.Result()).dump() << "\n";
            return 3;
        }
        if (core.Operator()->Automator != 0) {
            core.AI_Tick();
        } else {
            Hub::Instance().Input(HumanMove(core, d), false);
        }
    }
    std::cout << StateJson(session.Result()).dump() << "\n";
    return 0;
}

const RegisterCommand kSim(
    "sim",
    "  sim --setup FILE [--max-rounds N] [--human-seed S]\n"
    "      Sets up a battle as gen does and plays it until it is finished or round N (default 200) is\n"
    "      passed, then prints the state. Computer players act by themselves; a person's seat plays\n"
    "      one random instruction per step through the hub, drawn from a generator seeded with S\n"
    "      (default 1). More than 1,000,000 steps end the run with exit code 3.",
    RunSim);

}  // namespace
}  // namespace hex::cli
