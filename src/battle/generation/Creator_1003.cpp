/*
 * Places the starts in mirrored pairs, grows a continent from each inside its own half of the map,
 * and turns the tiles that continents share into mountains where that closes off no plain. Tile
 * fields serve as scratch space on the way: Attack and Defend hold the column and row, Voltage
 * marks tiles taken by the current growth, and Param2 collects the continents that own a tile.
 * Islands are raised only after the borders are settled. An unsupported player count leaves the
 * map all water.
 */
#include "battle/generation/Creator_1003.h"

#include <bit>

#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "battle/automators/AutomatorHelper.h"
#include "battle/generation/CreatorHelper.h"

namespace hex {

Creator_1003::Creator_1003(BattleCore& core) : _core(core), _map(core.TheMap()) {}

std::vector<int> Creator_1003::GetSpawnRows(int n) {
    switch (n) {
        case 2: return {0};
        case 4: return {4, -4};
        case 6: return {7, 0, -7};
        case 8: return {10, 4, -4, -10};
        case 10: return {11, 6, 0, -6, -11};
        case 12: return {13, 8, 3, -3, -8, -13};
        default: return {};
    }
}

void Creator_1003::Generate(const MapInfo& info) {
    const int n = info.MaxPlayers;
    const int cols = info.MapCol;
    const int rows = info.MapRow;
    _map.Init(cols, rows, info.Cylinder);
    for (Tile& t : _map.Tiles()) {
        t.Type = TileType::Water;
        t.Attack = t.Index % cols;  // the continent filter reads the column and row from here
        t.Defend = t.Index / cols;
    }
    const std::vector<int> offsets = GetSpawnRows(n);
    // CanBuild refuses unsupported counts; without offsets there is nothing to lay out.
    if (offsets.empty()) return;

    RandomX& dice = _core.MapDice();
    const int d = n / 5;
    std::vector<Tile*> starts;
    for (int i = 0; i < n; ++i) {
        const int b = dice.Range(-d, d + 1);
        // Even i stands at a quarter of the width and odd i at three quarters (columns 10 and 30
        // of 40), and the growth below chooses its rectangle by the same parity. The jitter b is
        // zero below 5 players and at most 2 columns either way for 12.
        const int column = b + (cols * (2 * (i % 2) + 1)) / 4;
        const int row = rows / 2 + offsets[static_cast<std::size_t>(i / 2)];
        Tile* t = _map.GetTile(IndexAt(cols, column, row));
        if (t != nullptr) starts.push_back(t);
    }

    // With 40 columns the left half covers columns 2 to 18 and the right 22 to 38, leaving 19 to
    // 21 as the strait and 39, 0 and 1 as the seam.
    const RectInt left{2, 1, cols / 2 - 3, rows - 2};
    const RectInt right{cols / 2 + 2, 1, cols / 2 - 3, rows - 2};
    const int count = _map.TileCount();
    const int area = static_cast<int>(static_cast<float>(count) * 0.35000002f / static_cast<float>(n));

    std::vector<std::vector<Tile*>> continents;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        ContinentTileFilter continentFilter;
        continentFilter.Init(dice, (k % 2 == 1) ? right : left);
        continents.push_back(CreatorHelper::TileExtend(_map, starts[k], area, continentFilter));
        for (Tile* t : continents.back()) t->Voltage = 0;  // later continents may overlap this one
    }

    std::vector<Tile*> land;
    std::vector<char> seen(static_cast<std::size_t>(count), 0);
    for (std::size_t k = 0; k < continents.size(); ++k) {
        for (Tile* t : continents[k]) {
            t->Type = TileType::Plain;
            // One bit per continent: a tile in continents 0 and 2 ends with 1 + 4 = 5. Adding
            // works as a bitwise or only while a continent lists a tile once.
            t->Param2 += 1 << k;
            if (!seen[t->Index]) {
                seen[t->Index] = 1;
                land.push_back(t);
            }
        }
    }

    // An overlap becomes a mountain border unless that would cut a plain pocket off from
    // every continent sharing it.
    for (Tile* t : land) {
        const unsigned shared = static_cast<unsigned>(t->Param2);
        if (std::popcount(shared) < 2) continue;
        // The tile turns to mountain before the path tests, so no route can count on crossing it.
        // Mountains kept for earlier tiles also block the routes of later ones.
        t->Type = TileType::Mountain;
        for (Tile* nb : _map.GetTilesAround(t, 1)) {
            if (nb->Type != TileType::Plain) continue;
            bool reaches = false;
            for (std::size_t k = 0; k < continents.size() && !reaches; ++k) {
                if ((shared & (1u << k)) == 0) continue;
                // A set bit k means that continent k holds at least this tile, so front() has an
                // element to return.
                reaches = AutomatorHelper::PathfindingPlain(_core, nb, continents[k].front());
            }
            if (!reaches) {
                t->Type = TileType::Plain;
                break;
            }
        }
    }

    const int islandCount = 2 * ((n + 3) / 4);
    const int q = (islandCount + 3) / 2;
    std::vector<Tile*> seeds;
    for (int i = 0; i < islandCount; ++i) {
        const int row = (rows * (i / 2 + 1)) / q;
        // The column alternates between the strait and the seam. For 8 players there are 4 islands
        // and q is 3, which puts the pairs at one and two thirds of the height.
        const int column = (cols * (i % 2 + 1)) / 2;
        seeds.push_back(_map.GetTile(IndexAt(cols, column, row)));
    }
    CreatorHelper::RaiseIslands(_map, dice, seeds, n);

    CreatorHelper::SetSpawns(_core, _map, info, GameHelper::ConfuseList(starts, dice));
    CreatorHelper::Report(_map, n);
}

}  // namespace hex
