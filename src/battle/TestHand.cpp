/*
 * Picks a move from the battle state alone and plays it through the hub. Choose looks at the seat
 * in turn and the current step, and returns an instruction; Play unpacks that instruction into the
 * matching hub call. Each call yields at most one move, so a caller repeats it until the step has
 * ended.
 */
#include "battle/TestHand.h"

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Map.h"
#include "battle/Tile.h"

namespace hex::TestHand {
namespace {

Instr ChooseExpand(BattleCore& core, std::uint8_t seat) {
    const Tile* bestSource = nullptr;
    const Tile* bestTarget = nullptr;
    // Starting at 0 with a strict comparison admits winning attacks only: attack 3 against defence
    // 3 gives margin 0 and is passed over. A target whose Defend is used up counts as 0, whatever
    // its Power.
    int bestMargin = 0;
    // Tiles come in index order: on equal margins the lowest source, then the lowest target wins.
    for (const Tile* source : core.GetExpandableTiles(seat)) {
        for (const Tile* target : core.GetTargets(source)) {
            const int margin = source->AttackPower() - target->DefendPower();
            if (margin > bestMargin) {
                bestMargin = margin;
                bestSource = source;
                bestTarget = target;
            }
        }
    }
    if (bestSource == nullptr) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
    return Instr(Instr::CODE_EXPAND, seat, bestSource->Index, bestTarget->Index);
}

bool OnFront(BattleCore& core, const Tile* tile) { return !core.GetTargets(tile).empty(); }

Instr ChooseGrowup(BattleCore& core, const Player& player) {
    const std::uint8_t seat = player.Seat;
    // Checked first, so the step ends once the points are spent.
    if (player.Point <= 0) return Instr(Instr::CODE_GROWUP_END, seat, 0, 0);
    const Tile* chosen = nullptr;
    // The weakest tile on the front; without a front the weakest tile at all.
    for (const Tile* t : core.GetGrowableTiles(seat)) {
        if (!t->Growable()) continue;
        const bool front = OnFront(core, t);
        const bool chosenFront = chosen != nullptr && OnFront(core, chosen);
        // A front tile replaces one behind the front whatever their powers; within the same group
        // only a strictly lower Power replaces, so the earlier tile wins a tie.
        if (chosen == nullptr || (front && !chosenFront) || (front == chosenFront && t->Power < chosen->Power))
            chosen = t;
    }
    if (chosen == nullptr) return Instr(Instr::CODE_GROWUP_END, seat, 0, 0);
    // The instruction carries 16 bits. Without the cap, 70000 points would wrap to 4464.
    const int points = player.Point > 0xFFFF ? 0xFFFF : player.Point;
    return Instr(Instr::CODE_GROWUP, seat, chosen->Index, static_cast<std::uint16_t>(points));
}

}  // namespace

std::optional<Instr> Choose(BattleCore& core) {
    const Player* op = core.Operator();
    if (op == nullptr) return std::nullopt;
    switch (core.Step()) {
        case BattleStep::Expand: return ChooseExpand(core, op->Seat);
        case BattleStep::Growup: return ChooseGrowup(core, *op);
        default: return std::nullopt;
    }
}

bool Play(BattleCore& core, Hub& hub) {
    // Choose answers for whichever seat is in turn, but the hub calls below name no seat, so other
    // seats' turns must stop here.
    if (!core.IsMyTurn()) return false;
    const std::optional<Instr> move = Choose(core);
    if (!move) return false;
    switch (move->Code()) {
        case Instr::CODE_EXPAND: hub.Expand(move->Param0(), move->Param1()); break;
        case Instr::CODE_EXPAND_END: hub.ExpandEnd(); break;
        case Instr::CODE_GROWUP: hub.Growup(move->Param0(), move->Param1()); break;
        case Instr::CODE_GROWUP_END: hub.GrowupEnd(); break;
        default: return false;
    }
    return true;
}

}  // namespace hex::TestHand
