/*
 * Lays out starts and islands from fixed fractions of the map size, then grows a continent around
 * each start. Positions yields the tile indices, Shape does the building, and Generate runs Shape
 * on the core's map before handing out the shuffled starts. Shape works on whatever map and dice
 * it is given, so a trial run predicts the real one only if both begin with equal dice and make
 * the same draws in the same order.
 */
#include "battle/generation/Creator_1004.h"

#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "base/Rounding.h"
#include "battle/generation/CreatorHelper.h"

namespace hex {
namespace {

// Fractions of the map for more than six players; entry i is start i.
constexpr float X8[] = {0.33f, 0.66f, 0.99f, 0.25f, 0.75f, 0.33f, 0.66f, 0.99f};
constexpr float Y8[] = {0.17f, 0.17f, 0.17f, 0.5f, 0.5f, 0.83f, 0.83f, 0.83f};
constexpr float X10[] = {0.33f, 0.66f, 0.99f, 0.25f, 0.5f, 0.75f, 1.0f, 0.33f, 0.66f, 0.99f};
constexpr float Y10[] = {0.17f, 0.17f, 0.17f, 0.5f, 0.5f, 0.5f, 0.5f, 0.83f, 0.83f, 0.83f};
constexpr float X12[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f};
constexpr float Y12[] = {0.17f, 0.17f, 0.17f, 0.17f, 0.5f, 0.5f, 0.5f, 0.5f, 0.83f, 0.83f, 0.83f, 0.83f};
constexpr float ISLAND_X4[] = {0.25f, 0.75f, 0.25f, 0.75f};
constexpr float ISLAND_Y4[] = {0.33f, 0.33f, 0.66f, 0.66f};
constexpr float ISLAND_X6[] = {0.33f, 0.66f, 0.99f, 0.33f, 0.66f, 0.99f};
constexpr float ISLAND_Y6[] = {0.33f, 0.33f, 0.33f, 0.66f, 0.66f, 0.66f};

int IndexAt(int cols, int column, int row) { return column + row * cols; }

// On 40 x 30 tiles, (0.33, 0.17) gives column 13, row 5 and index 213. A fraction of 1.0 gives
// column 40, which is the first tile of the next row.
int TableIndex(float x, float y, int cols, int rows) {
    return IndexAt(cols, RoundToInt(x * static_cast<float>(cols)), RoundToInt(y * static_cast<float>(rows)));
}

// The tile itself is a candidate along with its neighbours. With no plain among them the function
// returns before touching the dice.
Tile* PlainNear(Map& map, RandomX& dice, Tile* tile) {
    std::vector<Tile*> plain;
    for (Tile* t : map.GetTiles(tile, 1)) {
        if (t->Type == TileType::Plain) plain.push_back(t);
    }
    if (plain.empty()) return nullptr;
    return GameHelper::ConfuseList(plain, dice).front();
}

}  // namespace

Creator_1004::Creator_1004(BattleCore& core) : _core(core), _map(core.TheMap()) {}

Tile* Creator_1004::RandomInRange(Tile* tile) { return PlainNear(_map, _core.MapDice(), tile); }

void Creator_1004::Positions(int n, int cols, int rows, std::vector<int>& starts, std::vector<int>& islands) {
    if (n < 1 || n > 12) return;
    if (n > 6) {
        // Counts other than 8 and 10 read the first n entries of the twelve-player table.
        const float* xs = n == 8 ? X8 : n == 10 ? X10 : X12;
        const float* ys = n == 8 ? Y8 : n == 10 ? Y10 : Y12;
        for (int i = 0; i < n; ++i) starts.push_back(TableIndex(xs[i], ys[i], cols, rows));
        const bool four = n == 8 || n == 10;
        const float* ix = four ? ISLAND_X4 : ISLAND_X6;
        const float* iy = four ? ISLAND_Y4 : ISLAND_Y6;
        for (int i = 0; i < (four ? 4 : 6); ++i) islands.push_back(TableIndex(ix[i], iy[i], cols, rows));
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Up to six starts zigzag between a quarter and three quarters of the height. With n = 4
        // on 40 x 40 tiles they take columns 0, 10, 20 and 30 in rows 10, 30, 10 and 30.
        const float f = (i % 2 == 1) ? 0.75f : 0.25f;
        starts.push_back(IndexAt(cols, (i * cols) / n, RoundToInt(f * static_cast<float>(rows))));
    }
    // A single player gives half = 0, so the loop and its divisions are skipped and there are no
    // islands. With n = 4 and 40 columns the islands stand in columns 15 and 35.
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        const float x = static_cast<float>(cols) * 0.75f / static_cast<float>(half) + static_cast<float>((i * cols) / half);
        islands.push_back(IndexAt(cols, RoundToInt(x), RoundToInt(static_cast<float>(rows) * 0.5f)));
    }
}

bool Creator_1004::Shape(Map& map, RandomX& dice, const MapInfo& info, std::vector<Tile*>& spawns) {
    const int n = info.MaxPlayers;
    map.Init(info.MapCol, info.MapRow, info.Cylinder);
    for (Tile& t : map.Tiles()) t.Type = TileType::Water;
    std::vector<int> startAt;
    std::vector<int> islandAt;
    Positions(n, map.TotalCol(), map.TotalRow(), startAt, islandAt);
    // This also catches player counts outside 1 to 12, before the division by n below.
    if (startAt.empty()) return false;

    std::vector<Tile*> positions;
    for (int index : startAt) {
        Tile* t = map.GetTile(index);
        if (t == nullptr) return false;
        positions.push_back(t);
    }

    const int area = static_cast<int>(static_cast<float>(map.TileCount()) * 0.17000002f) / n;
    std::vector<std::vector<Tile*>> continents;
    for (Tile* start : positions) {
        IslandTileFilter islandFilter;
        islandFilter.Init(dice, map);
        continents.push_back(CreatorHelper::TileExtend(map, start, area, islandFilter));
        // Clearing the marks, and leaving the types as water until all continents are grown, lets
        // a later continent overlap this one. IslandTileFilter would otherwise refuse the tiles.
        for (Tile* t : continents.back()) t->Voltage = 0;
    }
    // A tile shared by two continents becomes a mountain border.
    for (const std::vector<Tile*>& continent : continents) {
        for (Tile* t : continent) {
            // The first continent to list a tile makes it plain and the second makes it mountain;
            // a third leaves it so.
            if (t->Type == TileType::Water) {
                t->Type = TileType::Plain;
            } else if (t->Type == TileType::Plain) {
                t->Type = TileType::Mountain;
            }
        }
    }

    std::vector<Tile*> seeds;
    for (int index : islandAt) seeds.push_back(map.GetTile(index));
    CreatorHelper::RaiseIslands(map, dice, seeds, n);

    for (Tile* position : positions) {
        // Chosen after the borders are drawn, since the position itself may have become mountain.
        Tile* start = PlainNear(map, dice, position);
        if (start == nullptr) return false;
        // Set at once so that the next start, which looks only for plain, cannot take the same
        // tile. A later failure leaves these tiles changed and spawns partly filled, which is why
        // Generate clears the list.
        start->Type = TileType::Stronghold;
        spawns.push_back(start);
    }
    return true;
}

void Creator_1004::Generate(const MapInfo& info) {
    std::vector<Tile*> spawns;
    // CanBuild has already run this same shape on a scratch map with the same seed, so a
    // failure here means the caller skipped it; the map is then left without starts.
    if (!Shape(_map, _core.MapDice(), info, spawns)) spawns.clear();
    CreatorHelper::SetSpawns(_core, _map, info, GameHelper::ConfuseList(spawns, _core.MapDice()));
    CreatorHelper::Report(_map, info.MaxPlayers);
}

}  // namespace hex
