/*
 * Decides from the strongholds on the map who is out and whether the local side has won, and pays
 * out a win. Judge returns 1 for won, -1 for lost and 0 for undecided, and marks defeated players
 * on the way, so it is more than a query. Settle changes the profile only for a win, in the
 * tournament and challenge modes.
 */
#include "battle/Balance.h"

#include <map>

#include "battle/BattleCore.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "battle/Battle.h"
#include "records/Session.h"

namespace hex {

int Balance::Judge() {
    std::map<std::uint8_t, int> bySeat;
    std::map<std::uint32_t, int> byAlly;
    for (const Tile& t : _core.TheMap().Tiles()) {
        if (t.Type != TileType::Stronghold) continue;
        const std::uint8_t seat = t.Seat();
        if (seat == Player::CREEPS || seat == Player::NONE || seat == Player::BLOCKS) continue;
        ++bySeat[seat];
        ++byAlly[t.Ally()];
    }
    for (int i = 0; i < _core.ParticipantCount(); ++i) {
        Player* p = _core.GetParticipant(i);
        // Players already out are skipped, so a defeat is posted once and a surrender is not
        // reported again as a defeat.
        if (p->Defeated || bySeat.count(p->Seat) != 0) continue;
        _core.ClearTiles(p->Seat);
        p->Defeated = true;
        _core.Bus().Post(NotificationName::NotifyPlayerDefeated, p);
    }
    const Player* my = _core.My();
    if (my == nullptr) return 0;
    if (byAlly.size() == 1 && byAlly.begin()->first == my->Ally) return 1;
    // Lost once the whole alliance holds no stronghold, also when nobody holds one. A local player
    // who is out while an ally still has one gets 0.
    if (byAlly.count(my->Ally) == 0) return -1;
    return 0;
}

void Balance::Settle(bool winOrLose) {
    if (!winOrLose) return;
    const MapInfo& info = _core.TheMapInfo();
    Session& data = _core.TheBattle().TheSession();
    Profile& profile = data.TheProfile;
    switch (_core.Mode()) {
        case BattleMode::Tournament: {
            const GameGradeTableData* grade = _core.Grade();
            if (info.MaxPlayers >= GameConstant::UPGRADE_NEED_PLAYERS && grade != nullptr) {
                Subtotal& subtotal = profile.GetSubtotal(info.GameEntry);
                if (grade->Entry() > subtotal.HighestGrade) subtotal.HighestGrade = grade->Entry();
            }
            profile.Coin += _core.CalCoins(_core.MySeat());
            return;
        }
        case BattleMode::Challenge: {
            const GateMapTableData* gate = _core.GateData();
            if (gate == nullptr) {
                Log::Warning("Balance.Settle: a campaign battle without its gate row; nothing settled");
                return;
            }
            const int round = _core.Round();
            // If Perfect is 10 and Good is 15, round 10 earns 3 stars, round 15 earns 2 and round
            // 16 earns 1.
            const int stars = round <= gate->Perfect() ? 3 : round <= gate->Good() ? 2 : 1;
            data.FirstPassGate = false;
            int& stored = profile.GateStars[gate->Entry()];  // added with 0 when missing
            // A win stores at least one star, so 0 means never passed, and the reward is paid only
            // then.
            if (stored == 0) data.FirstPassGate = true;
            if (stored < stars) stored = stars;
            if (data.FirstPassGate) profile.Coin += gate->Reward();
            return;
        }
        default: return;
    }
}

}  // namespace hex
