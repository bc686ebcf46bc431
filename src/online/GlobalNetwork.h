#pragma once
#include <string>

#include "battle/Instr.h"

namespace hex {

// The room-service session. Until the room client exists the game is never connected and
// never in a room, so there is nothing to leave or to send to.
class GlobalNetwork {
public:
    static GlobalNetwork& Instance();
    bool IsConnected() const { return false; }
    bool InRoom() const { return false; }
    // Leaves the current room; outside a room nothing happens.
    void LeaveRoom();
    // Sends the local seat's instruction to the room; outside a room it goes nowhere.
    void SendInstr(const Instr& instr);
};

}  // namespace hex
