#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "battle/Instr.h"

namespace hex {

class BattleCore;
class Recorder;

// The single entry of people's instructions: executes the one of the seat in turn, holds
// online instructions of other seats until their turn, records what was executed and, online,
// sends the local seat's instructions to the room. Part of one Battle.
class Hub {
public:
    using Sender = std::function<void(const Instr&)>;

    Hub(BattleCore& core, Recorder& recorder) : _core(core), _recorder(recorder) {}
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // The game's current battle (scene code).
    static Hub& Instance();

    // Online battles: one first-in first-out queue per seat 1..slotNumber.
    void CreateBuffer(int slotNumber);
    void ClearBuffer();

    void Input(const Instr& instr, bool remote);
    // Local shortcuts for BattleCore::MySeat.
    void Expand(std::uint16_t source, std::uint16_t target);
    void ExpandEnd();
    void Growup(std::uint16_t source, std::uint16_t value);
    void GrowupEnd();
    void Surrender();
    // A person who left the room.
    void Surrender(std::uint8_t seat);

    // Once per frame online: executes at most one queued instruction of the seat in turn.
    void Update();
    // Executes; when accepted, records and (online) sends. Returns whether it was accepted.
    bool Execute(const Instr& instr);

    // The online session installs how the local seat's instructions reach the room.
    void SetSender(Sender sender) { _sender = std::move(sender); }
    const Sender& GetSender() const { return _sender; }
    // Queued instructions of a seat; 0 when it has no queue.
    std::size_t QueueLength(std::uint8_t seat) const;
    bool HasQueue(std::uint8_t seat) const { return _slots.count(seat) != 0; }

    // No queues, no sender (tests).
    void Reset();

private:
    BattleCore& _core;
    Recorder& _recorder;
    std::map<std::uint8_t, std::deque<Instr>> _slots;
    Sender _sender;
};

}  // namespace hex
