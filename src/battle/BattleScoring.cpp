// Scores, coins and the end of a battle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/TableData.h"
#include "records/Recorder.h"

namespace hex {
namespace {
constexpr int FULL_BONUS = 100;  // percent
}

// Spreads 30 points per map tile over the conductive ones: 100 tiles with 60 conductive give 3000
// / 60 = 50 each.
float BattleCore::CalTileWorth() {
    const int conductive = _battle.Supply().CalConductivityTile(_map);
    // Nothing can ever be supplied on a map without strongholds, so nothing is scored there.
    if (conductive == 0) return 0.0f;
    const float tiles = static_cast<float>(_map.TotalRow() * _map.TotalCol());
    return tiles * 30.0f / static_cast<float>(conductive);
}

int BattleCore::CalTileScore(const Tile* tile, bool final) {
    // A tile that is not taxable earns nothing during play; the final collection passes `final` to
    // count it anyway.
    if (!tile->Taxable() && !final) return 0;
    const int col = _map.TotalCol();
    const Tile* middle = _map.GetTile(col * _map.TotalRow() / 2);
    int a = 0;
    float b = 0;
    if (_map.Cylinder()) {
        // On a cylinder only the row difference varies; half the width is added as a constant in
        // place of a column distance.
        a = std::abs(middle->Index / col - tile->Index / col) + col / 2;
        b = 0.01f;
    } else {
        a = _map.GetHexDistance(middle, tile);
        b = 0.02f;
    }
    // One single-precision step at a time, in this order.
    const float early = static_cast<float>(_round) * -0.025f + 1.0f;
    const float far = b * static_cast<float>(a);
    const float factor = early - far;
    const float c = _tileWorth * factor;
    // Truncated before the stronghold factor: worth 50 in round 10 on the middle tile of a flat
    // map gives 37.5, so 37, and 370 for a stronghold.
    int v = static_cast<int>(c);
    if (tile->Type == TileType::Stronghold) v *= 10;
    // The factor falls to zero and below in late rounds, so a scored tile is held to at least 1.
    return std::max(v, 1);
}

int BattleCore::CalKillScore(int kill) const {
    // Round 9 with 3 kills gives 21 * 3 / 2 = 31.5, rounded up to 32. From round 30 on the result
    // is 0.
    const int product = (30 - _round) * kill;
    const float half = static_cast<float>(product) * 0.5f;
    return std::max(0, static_cast<int>(std::ceil(half)));
}

int BattleCore::CalScore(std::uint8_t seat) const {
    const Player* p = GetPlayer(seat);
    return p == nullptr ? 0 : ConvertScore(p->Score);
}

int BattleCore::CalTileScore(std::uint8_t seat) const {
    const Player* p = GetPlayer(seat);
    return p == nullptr ? 0 : ConvertScore(p->TileScore);
}

int BattleCore::ConvertScore(int score) const {
    const int bonus = _grade != nullptr ? _grade->ScoreBonus() : FULL_BONUS;
    // Integer division drops the fraction: 33 at 150 percent is 49.
    return score * bonus / 100;
}

int BattleCore::CalCoins(std::uint8_t) const {
    const int coinBonus = _grade != nullptr ? _grade->CoinBonus() : 0;
    // Dividing before doubling keeps the result even: 3 participants at a bonus of 25 give 75 / 10
    // = 7, then 14.
    return (ParticipantCount() * coinBonus / 10) * 2;
}

void BattleCore::End(bool winOrLose) {
    Player* my = My();
    if (winOrLose && my != nullptr) {
        // The winner collects the whole supply-capable map.
        for (Tile& t : _map.Tiles()) {
            if (!t.Conductivity || t.Seat() == _mySeat) continue;
            const int s = CalTileScore(&t, true);
            my->Score += s;
            my->TileScore += s;
            Bus().Post(NotificationName::NotifyAddScore, ShowValue{&t, ConvertScore(s)});
        }
    }
    _step = BattleStep::Finish;
    // Playback and synchronizing add no result to the record. The score written is the converted
    // one, and it already includes the tiles collected above.
    if (_mode != BattleMode::Playback && !_synchronizing) _battle.TheRecorder().AddResult(CalScore(_mySeat), _round);
    if (_balance != nullptr) _balance->Settle(winOrLose);
    Bus().Post(NotificationName::NotifyBattleEnd, winOrLose);
}

}  // namespace hex
