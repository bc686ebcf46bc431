/*
 * Tests a record's map, players, local seat and round count in that order and stops at the first
 * fault. The reason goes into why unless that is null; on success why is left untouched. Map and
 * player rules are left to MapInfoCheck, whose text is prefixed with the part concerned.
 */
#include "records/RecordCheck.h"

#include "battle/MapInfoCheck.h"

namespace hex::RecordCheck {

bool Check(const Record& record, std::string* why) {
    auto refuse = [why](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    std::string fault;
    if (!MapInfoCheck::Check(record.TheMapInfo, &fault)) return refuse("its map: " + fault);
    if (record.Players.empty()) return refuse("it has no players");
    if (!MapInfoCheck::CheckPlayers(record.Players, &fault)) return refuse("its players: " + fault);
    if (record.MySeat == 0 || record.MySeat == Player::NONE || record.MySeat == Player::BLOCKS)
        return refuse("its local seat " + std::to_string(record.MySeat) + " is not a participant seat");
    if (record.Turns < 0) return refuse("its round count " + std::to_string(record.Turns) + " is negative");
    return true;
}

}  // namespace hex::RecordCheck
