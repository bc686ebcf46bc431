/*
 * With InRoom constantly false, leaving a room only logs a line, and an instruction passed to
 * SendInstr is dropped with a warning.
 */
#include "online/GlobalNetwork.h"

#include "base/Log.h"

namespace hex {

GlobalNetwork& GlobalNetwork::Instance() {
    static GlobalNetwork instance;
    return instance;
}

void GlobalNetwork::LeaveRoom() {
    if (!InRoom()) Log::Info("GlobalNetwork.LeaveRoom: not in a room");
}

void GlobalNetwork::SendInstr(const Instr& instr) {
    if (!InRoom()) Log::Warning("GlobalNetwork.SendInstr: not in a room, instruction " + std::to_string(instr.Code()) + " dropped");
}

}  // namespace hex
