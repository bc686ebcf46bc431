/*
 * Starts from the oval land of generator 1001 and adds strongholds owned by the creeps, whose
 * power depends on their distance from the middle. DistributeOrigins draws the angles, and Layout
 * turns them into three lists: starts, creep strongholds and mountain seeds. Generate marks both
 * kinds of stronghold before it raises the mountains, and spends at most a share of the tiles the
 * oval left free as their budget. An unsupported player count leaves all three lists empty.
 */
#include "battle/generation/Creator_1005.h"

#include <algorithm>

#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "base/Rounding.h"
#include "battle/generation/Creator_1001.h"
#include "battle/generation/CreatorHelper.h"

namespace hex {

Creator_1005::Creator_1005(BattleCore& core) : _core(core), _map(core.TheMap()) {}

bool Creator_1005::Supports(int n) { return n >= 2 && n <= 12 && n % 2 == 0; }

int Creator_1005::CreepPower(int side, int distance) {
    // For side 40 the middle gets 20 * 20 / pi, rounded to 127, and a stronghold 10 steps out gets
    // 32. Power falls to 0 at side / 2; beyond that the square makes it rise again.
    const int gap = side / 2 - distance;
    return RoundToInt(static_cast<float>(gap * gap) / 3.1415927f);
}

void Creator_1005::Generate(const MapInfo& info) {
    _map.Init(info.MapCol, info.MapRow, info.Cylinder);
    const int untouched = Creator_1001::RimAndOval(_map);
    const int budget = static_cast<int>(static_cast<float>(untouched) * 0.3f);

    std::vector<Tile*> spawns;
    std::vector<Tile*> others;
    std::vector<Tile*> bulges;
    DistributeOrigins(info.MaxPlayers, spawns, others, bulges);

    RandomX& dice = _core.MapDice();
    // The shuffle comes after the layout draws and before the mountains use the dice, an order the
    // map for a given seed depends on.
    spawns = GameHelper::ConfuseList(spawns, dice);
    for (Tile* t : spawns) {
        t->Type = TileType::Stronghold;
        // Voltage 1 is the mark that makes MountainTileFilter refuse a tile and those beside it.
        t->Voltage = 1;
    }
    const int side = std::max(_map.TotalCol(), _map.TotalRow());
    const Tile* middle = CreatorHelper::MiddleTile(_map);
    for (Tile* t : others) {
        t->Type = TileType::Stronghold;
        t->Voltage = 1;
        t->SetOwner(Player::CREEPS, 0);
        t->Power = CreepPower(side, _map.GetHexDistance(t, middle));
    }
    CreatorHelper::RaiseMountains(_map, dice, bulges, budget);
    CreatorHelper::SetSpawns(_core, _map, info, spawns);
    CreatorHelper::Report(_map, info.MaxPlayers);
}

void Creator_1005::DistributeOrigins(int maxPlayers, std::vector<Tile*>& spawns, std::vector<Tile*>& others,
                                     std::vector<Tile*>& bulges) {
    RandomX& dice = _core.MapDice();
    const int e = dice.Range(30, 60);
    // The inner ring's turn is drawn only by the layouts that have one, after the angle.
    const int r = (maxPlayers == 8 || maxPlayers == 10 || maxPlayers == 12) ? dice.Range(0, 360) : 0;
    Layout(_map, maxPlayers, e, r, spawns, others, bulges);
}

void Creator_1005::Layout(Map& map, int n, int e, int r, std::vector<Tile*>& spawns, std::vector<Tile*>& others,
                          std::vector<Tile*>& bulges) {
    if (!Supports(n)) return;
    const RingPoints ring(map);
    auto add = [](std::vector<Tile*>& list, Tile* t) {
        if (t != nullptr) list.push_back(t);
    };
    const auto f = [](int v) { return static_cast<float>(v); };
    const float fe = f(e);
    Tile* middle = CreatorHelper::MiddleTile(map);
    if (n == 2) {
        for (int i = 0; i < 2; ++i) add(spawns, ring.At(0.8f, f(i * 180) + fe));
        add(others, middle);
        // The seeds lie at right angles to the line joining the two starts.
        for (int i = 0; i < 2; ++i) add(bulges, ring.At(0.8f, 0.5f, (f(i * 180) + fe) + 90.0f));
        return;
    }
    const int h = n / 2;
    const float s = 360.0f / f(n);
    const float s2 = 360.0f / f(h);
    // The division is done in integers before the conversion: for n = 8 halfN is 22, while the
    // step s is exactly 45. Dividing as floats would shift the ring angles.
    const float halfN = f(180 / n);
    const float halfH = f(180 / h);
    for (int i = 0; i < n; ++i) add(spawns, ring.At(0.8f, s * f(i) + fe));
    if (n >= 8) {
        const int q = n / 4;
        const float s4 = 360.0f / f(q);
        const float halfQ = f(180 / q);
        const float fr = f(r);
        // With n = 8, e = 30 and r = 0 the outer creeps stand at 52, 142, 232 and 322 degrees, the
        // inner ones at 30 and 210. With the middle that makes 7.
        for (int i = 0; i < h; ++i) add(others, ring.At(0.8f, 0.7f, (s2 * f(i) + fe) + halfN));
        for (int i = 0; i < q; ++i) add(others, ring.At(0.8f, 0.35f, (s4 * f(i) + fe) + fr));
        add(others, middle);
        for (int i = 0; i < n; ++i) add(bulges, ring.At(0.8f, 0.95f, (s * f(i) + fe) + halfN));
        // Half a step on from the creeps of the same ring, so seeds and strongholds alternate: 97,
        // 187, 277 and 367 degrees in the example above.
        for (int i = 0; i < h; ++i) add(bulges, ring.At(0.8f, 0.6f, ((s2 * f(i) + fe) + halfN) + halfH));
        for (int i = 0; i < q; ++i) add(bulges, ring.At(0.8f, 0.25f, ((s4 * f(i) + fe) + fr) + halfQ));
    } else {
        // For n = 4 and e = 30 the creeps stand at 75 and 255 degrees and the inner seeds at 165
        // and 345.
        for (int i = 0; i < h; ++i) add(others, ring.At(0.8f, 0.55f, (s2 * f(i) + fe) + halfN));
        add(others, middle);
        for (int i = 0; i < n; ++i) add(bulges, ring.At(0.8f, 0.95f, (s * f(i) + fe) + halfN));
        for (int i = 0; i < h; ++i) add(bulges, ring.At(0.8f, 0.55f, ((s2 * f(i) + fe) + halfN) + halfH));
    }
}

}  // namespace hex
