/*
 * Routes people's instructions into one BattleCore. Input executes an instruction at once, queues
 * it by seat or drops it; Update drains the queue of the seat in turn, one instruction a call.
 * Both end in Execute, which hands the instruction to the core and, once it is accepted, to the
 * recorder and the sender as the battle mode asks. CreateBuffer must run before anything can be
 * held, since Input never makes a queue.
 */
#include "battle/Hub.h"

#include <cstdio>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "records/Recorder.h"

namespace hex {

Hub& Hub::Instance() { return Battle::Current().TheHub(); }

void Hub::CreateBuffer(int slotNumber) {
    // operator[] makes an empty queue where there is none and leaves an existing one with its
    // contents. The limit of 254 keeps each key within 8 bits.
    for (int seat = 1; seat <= slotNumber && seat <= 254; ++seat) _slots[static_cast<std::uint8_t>(seat)];
}

void Hub::ClearBuffer() { _slots.clear(); }

void Hub::Input(const Instr& instr, bool remote) {
    BattleCore& core = _core;
    auto slot = _slots.find(instr.Seat());
    const bool queued = slot != _slots.end() && !slot->second.empty();
    if (core.IsPlayerTurn(instr.Seat())) {
        // Older queued instructions of the seat go first, or lockstep breaks.
        if (!queued) {
            Execute(instr);
        } else {
            slot->second.push_back(instr);
        }
        return;
    }
    // A local surrender given out of turn is held like a remote instruction, and Update executes
    // it once the seat is in turn.
    if ((remote || instr.Code() == Instr::CODE_SURRENDER) && slot != _slots.end()) slot->second.push_back(instr);
    // Otherwise dropped: a local move outside the person's turn, or a seat without a queue.
}

void Hub::Expand(std::uint16_t source, std::uint16_t target) {
    Input(Instr(Instr::CODE_EXPAND, _core.MySeat(), source, target), false);
}

void Hub::ExpandEnd() { Input(Instr(Instr::CODE_EXPAND_END, _core.MySeat(), 0, 0), false); }

void Hub::Growup(std::uint16_t source, std::uint16_t value) {
    Input(Instr(Instr::CODE_GROWUP, _core.MySeat(), source, value), false);
}

void Hub::GrowupEnd() { Input(Instr(Instr::CODE_GROWUP_END, _core.MySeat(), 0, 0), false); }

void Hub::Surrender() { Input(Instr(Instr::CODE_SURRENDER, _core.MySeat(), 0, 0), false); }

void Hub::Surrender(std::uint8_t seat) { Input(Instr(Instr::CODE_SURRENDER, seat, 0, 0), true); }

void Hub::Update() {
    BattleCore& core = _core;
    const Player* op = core.Operator();
    if (op == nullptr || core.Step() == BattleStep::Finish) return;
    auto slot = _slots.find(op->Seat);
    if (slot == _slots.end() || slot->second.empty()) return;
    // Copied before pop_front, which destroys the queued element. The instruction leaves the queue
    // whether or not Execute accepts it, so a rejected one cannot block the seat.
    const Instr instr = slot->second.front();
    slot->second.pop_front();
    Execute(instr);
}

bool Hub::Execute(const Instr& instr) {
    BattleCore& core = _core;
    if (!core.Execute(instr)) {
        // Another copy executed this: the copies no longer agree. Say where, to find the split.
        if (core.Mode() == BattleMode::Multiplayer && instr.Seat() != core.MySeat()) {
            // 16 hex digits and the terminator need 17 bytes.
            char digest[24];
            std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(core.StateDigest()));
            Log::Error("Hub: rejected a remote instruction (code " + std::to_string(instr.Code()) + ", seat " +
                       std::to_string(instr.Seat()) + ", " + std::to_string(instr.Param0()) + ", " +
                       std::to_string(instr.Param1()) + ") in round " + std::to_string(core.Round()) + ", digest " +
                       digest);
        }
        return false;
    }
    switch (core.Mode()) {
        case BattleMode::Challenge:
        case BattleMode::Tournament:
        case BattleMode::Debugging:
            // While the core is synchronizing, an instruction still takes effect but is not added
            // to the record.
            if (!core.Synchronizing()) _recorder.AddInstr(instr);
            break;
        case BattleMode::Multiplayer:
            if (!core.Synchronizing()) _recorder.AddInstr(instr);
            // Instructions of other seats are executed and recorded here but not sent on.
            if (instr.Seat() == core.MySeat() && _sender) _sender(instr);
            break;
        case BattleMode::Playback: break;
    }
    return true;
}

std::size_t Hub::QueueLength(std::uint8_t seat) const {
    auto it = _slots.find(seat);
    return it == _slots.end() ? 0 : it->second.size();
}

void Hub::Reset() {
    _slots.clear();
    _sender = nullptr;
}

}  // namespace hex
