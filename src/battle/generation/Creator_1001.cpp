/*
 * Builds a walled oval map with starts on rings and mountain ranges grown between and inside them.
 * Generate blocks the outside, sizes the mountain budget from what is left, places starts and
 * bulges, then hands over to CreatorHelper for growth, seating and the report. Layout takes the
 * angle as a parameter instead of drawing it, which lets CreatorHelper::CanBuild try every angle
 * without touching the battle dice.
 */
#include "battle/generation/Creator_1001.h"

#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "battle/generation/CreatorHelper.h"

namespace hex {

Creator_1001::Creator_1001(BattleCore& core) : _core(core), _map(core.TheMap()) {}

// Blocks the border and everything outside an ellipse around the middle tile, and returns how many
// tiles stay open.
int Creator_1001::RimAndOval(Map& map) {
    const int cols = map.TotalCol();
    const int rows = map.TotalRow();
    const int count = cols * rows;
    const Vec2 c = map.GetTileCenter(count / 2);
    const float ax = c.x + 0.56f;
    const float ay = c.y + 0.56f;
    int untouched = count;
    for (int k = 0; k < count; ++k) {
        Tile* t = map.GetTile(k);
        const int col = k % cols;
        const int row = k / cols;
        bool block = col == 0 || col == cols - 1 || row == 0 || row == rows - 1;
        if (!block) {
            const Vec2 p = map.GetTileCenter(k);
            const float dx = p.x - c.x;
            const float dy = p.y - c.y;
            // The left side is the squared distance as a fraction of the half axes, so the limit
            // lies at about 0.93 of each axis: with ax = 10 and dy = 0, a tile is blocked once dx
            // exceeds roughly 9.27.
            block = dx * dx / (ax * ax) + dy * dy / (ay * ay) > 0.86f;
        }
        if (block) {
            t->Type = TileType::Mountain;
            t->Voltage = 1;
            --untouched;
        }
    }
    return untouched;
}

// The dice are used in a fixed order: ring angle, shuffle, mountain growth. Reordering these steps
// gives a different map for the same seed.
void Creator_1001::Generate(const MapInfo& info) {
    _map.Init(info.MapCol, info.MapRow, info.Cylinder);
    const int untouched = RimAndOval(_map);
    // Taken before starts and bulges are placed, so it is 60% of all tiles inside the oval: 1000
    // open tiles give a budget of 600.
    const int budget = static_cast<int>(static_cast<float>(untouched) * 0.6f);

    std::vector<Tile*> spawns;
    std::vector<Tile*> bulges;
    DistributeOrigins(info.MaxPlayers, spawns, bulges);

    // SetSpawns seats participants by list position, so this shuffle is what makes the seats
    // random.
    spawns = GameHelper::ConfuseList(spawns, _core.MapDice());
    for (Tile* t : spawns) {
        // Starts are marked before the mountains grow, and those left without a participant remain
        // strongholds.
        t->Type = TileType::Stronghold;
        t->Voltage = 1;
    }
    CreatorHelper::RaiseMountains(_map, _core.MapDice(), bulges, budget);
    CreatorHelper::SetSpawns(_core, _map, info, spawns);
    CreatorHelper::Report(_map, info.MaxPlayers);
}

// Returns false above 12 players and leaves the bounds alone. Counts below 1 are not refused here;
// Layout returns no starts for them.
bool Creator_1001::DrawRange(int maxPlayers, int& min, int& max) {
    if (maxPlayers <= 6) {
        min = 30;
        max = 60;
        return true;
    }
    if (maxPlayers <= 12) {
        min = 0;
        max = 360;
        return true;
    }
    return false;
}

// Must match the number of starts Layout adds, because CanBuild compares the two. Above 6 players
// an odd count is rounded up: 7 gives 8, 9 gives 10 and 11 gives 12.
int Creator_1001::StartCount(int maxPlayers) {
    if (maxPlayers < 1 || maxPlayers > 12) return 0;
    if (maxPlayers <= 6) return maxPlayers;
    return maxPlayers + (maxPlayers & 1);
}

void Creator_1001::DistributeOrigins(int maxPlayers, std::vector<Tile*>& spawns, std::vector<Tile*>& bulges) {
    int min = 0;
    int max = 0;
    if (!DrawRange(maxPlayers, min, max)) return;
    Layout(_map, maxPlayers, _core.MapDice().Range(min, max), spawns, bulges);
}

void Creator_1001::Layout(Map& map, int n, int draw, std::vector<Tile*>& spawns, std::vector<Tile*>& bulges) {
    const RingPoints ring(map);
    // Points off a very small map are skipped; CanBuild refuses sizes where a start would be.
    auto add = [](std::vector<Tile*>& list, Tile* t) {
        if (t != nullptr) list.push_back(t);
    };
    const float d = static_cast<float>(draw);
    if (n <= 6) {
        if (n < 1) return;
        const float step = 360.0f / static_cast<float>(n);
        const float half = 180.0f / static_cast<float>(n);
        // For 4 players and a draw of 30 the starts lie at 30, 120, 210 and 300 degrees. The first
        // bulges sit halfway between them, from 75 degrees on, and the second set lies inward of
        // each start.
        for (int i = 0; i < n; ++i) add(spawns, ring.At(0.8f, step * static_cast<float>(i) + d));
        for (int i = 0; i < n; ++i) add(bulges, ring.At(0.8f, 0.9f, half + (step * static_cast<float>(i) + d)));
        for (int i = 0; i < n; ++i) add(bulges, ring.At(0.8f, 0.45f, step * static_cast<float>(i) + d));
    } else if (n <= 8) {
        // Four inner starts, and four outer ones turned by 45 degrees to face the gaps. At draw 0
        // the outer starts at 45 and 135 degrees have bulges at 70 and 110 between them.
        for (int o = 0; o < 360; o += 90) add(spawns, ring.At(0.42f, d + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 90) add(spawns, ring.At(0.84f, (d + 45.0f) + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 90) add(bulges, ring.At(0.84f, 0.9f, ((d + 45.0f) + static_cast<float>(o)) + 25.0f));
        for (int o = 0; o < 360; o += 90) add(bulges, ring.At(0.84f, 0.9f, ((d + 45.0f) + static_cast<float>(o)) + 65.0f));
        for (int o = 0; o < 360; o += 90) add(bulges, ring.At(0.42f, 0.7f, (d + static_cast<float>(o)) + 45.0f));
    } else if (n <= 10) {
        add(spawns, CreatorHelper::MiddleTile(map));
        for (int o = 0; o < 360; o += 120) add(spawns, ring.At(0.48f, d + static_cast<float>(o)));
        for (int i = 0; i < 6; ++i) {
            // The tilt moves outer starts away from the inner ones' directions. At draw 0 they lie
            // at 36, 84, 156, 204, 276 and 324 degrees, each 36 instead of 30 from the nearest
            // inner start at 0, 120 or 240.
            const float tilt = (i % 2 == 0) ? 6.0f : -6.0f;
            add(spawns, ring.At(0.84f, ((d + 30.0f) + static_cast<float>(60 * i)) + tilt));
        }
        for (int o = 0; o < 360; o += 60) add(bulges, ring.At(0.84f, 0.9f, ((d + 30.0f) + static_cast<float>(o)) + 30.0f));
        for (int o = 0; o < 360; o += 60) add(bulges, ring.At(0.84f, 0.7f, (d + 30.0f) + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 120) add(bulges, ring.At(0.48f, 0.7f, (d + static_cast<float>(o)) + 60.0f));
    } else if (n <= 12) {
        // Four inner and eight outer starts. At draw 0 the inner one at 45 degrees points midway
        // between the outer ones at 22.5 and 67.5.
        for (int o = 0; o < 360; o += 90) add(spawns, ring.At(0.42f, (d + 45.0f) + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 45) add(spawns, ring.At(0.84f, (d + 22.5f) + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 45) add(bulges, ring.At(0.84f, 0.9f, ((d + 22.5f) + static_cast<float>(o)) + 22.5f));
        for (int o = 0; o < 360; o += 45) add(bulges, ring.At(0.84f, 0.7f, (d + 22.5f) + static_cast<float>(o)));
        for (int o = 0; o < 360; o += 90) add(bulges, ring.At(0.42f, 0.7f, ((d + 45.0f) + static_cast<float>(o)) + 45.0f));
    }
}

}  // namespace hex
