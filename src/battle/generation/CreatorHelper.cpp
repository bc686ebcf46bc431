/*
 * Supplies the terrain and start-placement steps that map generators share, and decides up front
 * whether a request can be built. TileExtend is the growth loop beneath both islands and mountain
 * ranges; the filter passed in decides which tiles qualify and which one is taken next. SetSpawns
 * belongs after the terrain is raised, because it opens and carves what is already blocked.
 * CanBuild calls the generators' own layout functions on a scratch map, so a changed layout is
 * judged by the same code that places it. Growth and layout draw from dice, which makes the number
 * and order of draws part of the resulting map.
 */
#include "battle/generation/CreatorHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "battle/automators/AutomatorHelper.h"
#include "base/Log.h"
#include "base/Rounding.h"
#include "base/Sort.h"
#include "battle/generation/Creator_1001.h"
#include "battle/generation/Creator_1002.h"
#include "battle/generation/Creator_1003.h"
#include "battle/generation/Creator_1004.h"
#include "battle/generation/Creator_1005.h"

namespace hex {

// Adds one tile per round until the region holds `area` tiles or nothing more passes the filter,
// so the result can be shorter than asked. The origin counts towards `area` and is returned even
// when `area` is 0 or 1.
std::vector<Tile*> CreatorHelper::TileExtend(Map& map, Tile* origin, int area, ITileFilter& filter) {
    std::vector<Tile*> region;
    if (origin == nullptr || !filter.Pass(nullptr, origin)) return region;
    const std::size_t count = static_cast<std::size_t>(map.TileCount());
    // Membership marks instead of list scans; the lists keep the order that matters.
    std::vector<char> inRegion(count, 0);
    // Stores the last round in which a tile became a candidate. Comparing it with the current
    // round removes duplicates without clearing the array each time; -1 works as "not yet" because
    // rounds start at 0.
    std::vector<int> candidateRound(count, -1);
    std::vector<Tile*> frontier;
    std::vector<Tile*> candidates;
    std::vector<Tile*> kept;
    region.push_back(origin);
    frontier.push_back(origin);
    inRegion[origin->Index] = 1;
    for (int round = 0; static_cast<int>(region.size()) < area && !frontier.empty(); ++round) {
        candidates.clear();
        std::size_t alive = 0;
        for (std::size_t i = 0; i < frontier.size(); ++i) {
            Tile* f = frontier[i];
            kept.clear();
            for (Tile* t : map.GetTilesAround(f, 1)) {
                if (!inRegion[t->Index] && filter.Pass(f, t)) kept.push_back(t);
            }
            // A tile is dropped for good once no neighbour passes, so a filter that refuses a
            // neighbour now and would accept it later gets no second chance from this tile.
            if (kept.empty()) continue;  // dead: nothing more can grow from here
            for (Tile* t : kept) {
                // A tile next to several frontier tiles is listed once, at its first sighting.
                // Otherwise it would have several entries in the list handed to Pick.
                if (candidateRound[t->Index] != round) {
                    candidateRound[t->Index] = round;
                    candidates.push_back(t);
                }
            }
            // Survivors slide down over the dead entries in their old order. That order determines
            // the candidate order, and with it what Pick sees.
            frontier[alive++] = f;
        }
        frontier.resize(alive);
        // Keeps Pick from being called with an empty list.
        if (candidates.empty()) break;
        Tile* picked = filter.Pick(candidates);
        region.push_back(picked);
        frontier.push_back(picked);
        inRegion[picked->Index] = 1;
    }
    return region;
}

void CreatorHelper::RaiseIslands(Map& map, RandomX& dice, const std::vector<Tile*>& seeds, int maxPlayers) {
    IslandTileFilter islandFilter;
    islandFilter.Init(dice, map);
    std::vector<std::vector<Tile*>> islands;
    for (Tile* seed : seeds) {
        // Drawn before the null test so that a missing seed uses up its draw as well and the later
        // islands keep their sizes. With 12 players the bounds passed are 3 and 12 / 3 + 3 = 7.
        const int size = dice.Range(3, maxPlayers / 3 + 3);
        if (seed == nullptr) continue;
        std::vector<Tile*> island = TileExtend(map, seed, size, islandFilter);
        if (island.empty()) continue;
        for (Tile* t : island) t->Voltage = 0;
        islands.push_back(std::move(island));
    }
    // Types change only after the last island has grown. Until then an earlier island shows itself
    // to the growth of later ones by its Voltage of 0, not by its type.
    for (const std::vector<Tile*>& island : islands) {
        for (Tile* t : island) t->Type = TileType::Plain;
        // TileExtend puts the origin first, so front() is the seed.
        island.front()->Type = TileType::Stronghold;
    }
}

// Every bulge is marked before the first range grows, so each growth already meets the other
// bulges as mountains.
void CreatorHelper::RaiseMountains(Map& map, RandomX& dice, const std::vector<Tile*>& bulges, int budget) {
    for (Tile* t : bulges) {
        t->Type = TileType::Mountain;
        t->Voltage = 1;
    }
    if (bulges.empty()) return;
    // The empty check above also guards this division. The remainder is dropped and the seed
    // counts as part of its range: a budget of 600 over 12 bulges gives 50 tiles each, 49 of them
    // new at most.
    const int area = budget / static_cast<int>(bulges.size());
    for (Tile* seed : bulges) {
        // Each range gets a fresh filter, since Init ties it to one seed.
        MountainTileFilter mountainFilter;
        mountainFilter.Init(dice, map, seed);
        for (Tile* t : TileExtend(map, seed, area, mountainFilter)) {
            t->Type = TileType::Mountain;
            t->Voltage = 1;
        }
    }
}

void CreatorHelper::ModifyOriginAround(Map& map, Tile* origin) {
    std::vector<Tile*> blocked;
    for (Tile* t : map.GetTilesAround(origin, 1)) {
        if (t->Type == TileType::Hollow || t->Type == TileType::Mountain || t->Type == TileType::Water) {
            blocked.push_back(t);
        }
    }
    if (blocked.size() < 3) return;
    // Never 0: equal types are swapped too, which decides which of them stay blocked.
    Sort(blocked, [](const Tile* a, const Tile* b) { return a->Type < b->Type ? -1 : 1; });
    // Opens all but the last two after the ascending sort, so the highest type values stay
    // blocked. With five blocked neighbours, entries 0, 1 and 2 become plain and 3 and 4 remain.
    for (std::size_t i = 0; i + 2 < blocked.size(); ++i) blocked[i]->Type = TileType::Plain;
}

// Start i goes to participant i, so the order of `spawns` decides who sits where; a generator that
// wants random seats shuffles the list beforehand.
void CreatorHelper::SetSpawns(BattleCore& core, Map& map, const MapInfo& info, const std::vector<Tile*>& spawns) {
    std::vector<Tile*> placed;
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        Tile* t = spawns[i];
        ModifyOriginAround(map, t);
        // Starts beyond the participants still had their surroundings opened above, but they get
        // no owner or power and keep the type the generator gave them.
        if (static_cast<int>(i) >= core.ParticipantCount()) continue;
        const Player* p = core.GetParticipant(static_cast<int>(i));
        t->Type = TileType::Stronghold;
        t->SetOwner(p->Seat, p->Ally);
        t->Power = p->Automator != 0 ? info.AIStart : info.MyStart;
        placed.push_back(t);
    }
    // A lone start has no other start to reach.
    if (placed.size() <= 1) return;

    // All starts are tested before any line is carved, so the outcome does not depend on which
    // start is repaired first.
    std::vector<Tile*> unreachable;
    for (Tile* c : placed) {
        std::vector<Tile*> byDistance = placed;
        Sort(byDistance, DistanceAscend(map, c));
        Tile* farthest = byDistance.back();
        const std::optional<TilePath> path = AutomatorHelper::Pathfinding(core, c, farthest);
        // A path counts only if it contains the farthest start itself; a result that stops short
        // of it is treated as unreachable.
        const bool reached = path && !path->empty() && std::find(path->begin(), path->end(), farthest) != path->end();
        if (!reached) unreachable.push_back(c);
    }
    Tile* middle = MiddleTile(map);
    for (Tile* c : unreachable) {
        for (Tile* t : map.HexLinedraw(c, middle)) {
            // Only hollow and mountain tiles are turned, so strongholds crossed by the line keep
            // their type.
            if (t->Type == TileType::Hollow || t->Type == TileType::Mountain) t->Type = TileType::Plain;
        }
    }
}

// With 1000 tiles, 400 of them plain or stronghold, and 8 players the line reads
// "Territory:400(40.00% 50/player)". Zero tiles or players give 0 instead of a division by zero.
void CreatorHelper::Report(const Map& map, int maxPlayers) {
    int land = 0;
    for (const Tile& t : map.Tiles()) {
        if (t.Type == TileType::Plain || t.Type == TileType::Stronghold) ++land;
    }
    const int total = map.TileCount();
    const double share = total > 0 ? 100.0 * land / total : 0.0;
    const int perPlayer = maxPlayers > 0 ? RoundToInt(static_cast<float>(land) / static_cast<float>(maxPlayers)) : 0;
    char line[96];
    std::snprintf(line, sizeof line, "Territory:%d(%.2f%% %d/player)", land, share, perPlayer);
    Log::Info(line);
}

// The middle tile's coordinates serve as both the centre and the scale of the radii, so a factor
// near 1 reaches close to the map's edge.
RingPoints::RingPoints(Map& map) : _map(map) {
    const Vec2 c = map.GetTileCenter(map.TotalCol() * map.TotalRow() / 2);
    _cx = c.x;
    _cy = c.y;
}

// Takes the angle in degrees. The result can be null when the point lies off the map, so callers
// must test it. Sine and cosine are rounded to float before the multiplication; another precision
// could move a point across a tile border.
Tile* RingPoints::Point(float rx, float ry, float angle) const {
    const float rad = angle * 0.017453292f;
    const float x = _cx + static_cast<float>(std::cos(static_cast<double>(rad))) * rx;
    const float y = _cy + static_cast<float>(std::sin(static_cast<double>(rad))) * ry;
    return _map.GetTile(x, y);
}

namespace {

constexpr long MAX_TILES = 65536;  // tile indices are 16-bit
constexpr int MAX_SEATS = 12;

// No log line here: the caller (the battle set-up, the CLI) reports the refusal.
bool Refuse(std::string* error, const std::string& message) {
    // `error` may be null when the caller wants only the verdict. The constant false lets a check
    // refuse and return in one statement.
    if (error != nullptr) *error = message;
    return false;
}

std::string Size(const MapInfo& info) { return std::to_string(info.MapCol) + "x" + std::to_string(info.MapRow); }

// Works on its own copy, so the caller's order survives the sort. Entries must not be null, as the
// comparer reads their Index; equal tiles end up side by side.
bool Distinct(std::vector<Tile*> tiles) {
    Sort(tiles, [](const Tile* a, const Tile* b) { return static_cast<int>(a->Index) - static_cast<int>(b->Index); });
    return std::adjacent_find(tiles.begin(), tiles.end()) == tiles.end();
}

// Every angle draw of a ring layout must give `expected` distinct starts on the map; `ok`
// may add a test of its own per layout.
template <typename LayoutFn, typename Check>
bool RingStartsFit(int min, int max, std::size_t expected, LayoutFn layout, Check ok) {
    // `max` itself is not tried: 30 and 60 test the draws 30 to 59. A start that fell off the map
    // shows up as a short list, which is checked before the entries are read.
    for (int draw = min; draw < max; ++draw) {
        std::vector<Tile*> spawns = layout(draw);
        if (spawns.size() != expected || !Distinct(spawns) || !ok(spawns)) return false;
    }
    return true;
}

}  // namespace

// The checks run from cheap to costly, and later ones lean on earlier ones: the generator number
// must be valid before it indexes the table of supported counts, and the size must be valid before
// the scratch map is built.
bool CreatorHelper::CanBuild(const MapInfo& info, int participants, std::string* error) {
    const int creator = info.Creator;
    const int n = info.MaxPlayers;
    const int cols = info.MapCol;
    const int rows = info.MapRow;
    const std::string name = "map generator " + std::to_string(creator);
    if (creator < 1001 || creator > 1005) return Refuse(error, name + " does not exist");
    // A negative seed keeps the dice negative for good, and every pick would index before
    // the first candidate.
    if (info.MapSeed < 0) return Refuse(error, name + " cannot use the negative map seed " + std::to_string(info.MapSeed));
    if (cols < 3 || rows < 3 || static_cast<long>(cols) * rows > MAX_TILES) {
        return Refuse(error, name + " cannot build a " + Size(info) + " map (3x3 up to 65536 tiles)");
    }
    if (participants < 1 || participants > MAX_SEATS) {
        return Refuse(error, name + " cannot seat " + std::to_string(participants) + " participants (1 to 12)");
    }
    const std::string players = std::to_string(n) + " players";
    const std::string tooSmall = "a " + Size(info) + " map is too small for " + name + " with " + players;

    // Stays 0 when the generator has no layout for this player count.
    int starts = 0;
    switch (creator) {
        case 1001: starts = Creator_1001::StartCount(n); break;
        case 1002: starts = n >= 1 && n <= MAX_SEATS ? n : 0; break;
        case 1003: starts = Creator_1003::GetSpawnRows(n).empty() ? 0 : n; break;
        case 1004: starts = n >= 1 && n <= MAX_SEATS ? n : 0; break;
        case 1005: starts = Creator_1005::Supports(n) ? n : 0; break;
        default: break;
    }
    if (starts == 0) {
        static const char* const supported[] = {"1 to 12", "1 to 12", "2, 4, 6, 8, 10 or 12", "1 to 12",
                                                "2, 4, 6, 8, 10 or 12"};
        return Refuse(error, name + " does not lay out " + players + " (it supports " + supported[creator - 1001] + ")");
    }
    // Compares with the starts really made, not with MaxPlayers: generator 1001 makes 8 starts for
    // 7 players, so 8 participants still fit.
    if (participants > starts) {
        return Refuse(error, name + " makes " + std::to_string(starts) + " starts for " + players + ", too few for " +
                                 std::to_string(participants) + " participants");
    }

    // Trial layouts, and the full shaping for 1004, happen on this map, leaving the battle's own
    // map untouched.
    auto scratch = std::make_unique<Map>();
    scratch->Init(cols, rows, info.Cylinder);
    Map& map = *scratch;
    const auto always = [](const std::vector<Tile*>&) { return true; };
    switch (creator) {
        case 1001: {
            int min = 0;
            int max = 0;
            Creator_1001::DrawRange(n, min, max);
            const auto layout = [&](int draw) {
                std::vector<Tile*> s;
                std::vector<Tile*> b;
                Creator_1001::Layout(map, n, draw, s, b);
                return s;
            };
            if (!RingStartsFit(min, max, static_cast<std::size_t>(starts), layout, always)) return Refuse(error, tooSmall);
            break;
        }
        case 1002: {
            // The middle island floods everything within two steps of the middle tile.
            const Tile* middle = MiddleTile(map);
            const auto clear = [&](const std::vector<Tile*>& s) {
                return std::all_of(s.begin(), s.end(), [&](const Tile* t) { return map.GetHexDistance(t, middle) > 2; });
            };
            const auto layout = [&](int draw) {
                std::vector<Tile*> s;
                std::vector<Tile*> seeds;
                Creator_1002::Layout(map, n, draw, s, seeds);
                return s;
            };
            if (!RingStartsFit(30, 60, static_cast<std::size_t>(starts), layout, clear)) return Refuse(error, tooSmall);
            break;
        }
        case 1003: {
            const int d = n / 5;
            // Needs at least 8 columns: 7 / 2 - 3 is 0, while 8 / 2 - 3 is 1.
            if (cols / 2 - 3 < 1 || rows - 2 < 1) return Refuse(error, tooSmall);
            for (int offset : Creator_1003::GetSpawnRows(n)) {
                const int row = rows / 2 + offset;
                // An offset of 4 needs 9 rows: with 8 rows the start row would be 8 / 2 + 4 = 8,
                // one past the last. The message names the need of the first offset that fails.
                if (row < 0 || row >= rows) {
                    return Refuse(error, tooSmall + ": its start rows need at least " +
                                             std::to_string(2 * std::abs(offset) + 1) + " rows");
                }
            }
            // Both quarters' columns, shifted by up to d either way, stay apart and on the map.
            if (cols / 4 - d < 0 || (3 * cols) / 4 + d >= cols || cols / 4 + d >= (3 * cols) / 4 - d) {
                return Refuse(error, tooSmall);
            }
            // Islands come in pairs that share a row. Twelve players give 6 islands and q = 4, so
            // on 20 rows the pairs use rows 5, 10 and 15.
            const int islandCount = 2 * ((n + 3) / 4);
            const int q = (islandCount + 3) / 2;
            for (int i = 0; i < islandCount; ++i) {
                const int index = Creator_1003::IndexAt(cols, (cols * (i % 2 + 1)) / 2, (rows * (i / 2 + 1)) / q);
                if (index >= cols * rows) return Refuse(error, tooSmall);
            }
            break;
        }
        case 1004: {
            std::vector<int> at;
            std::vector<int> islands;
            Creator_1004::Positions(n, cols, rows, at, islands);
            for (const std::vector<int>* list : {&at, &islands}) {
                for (int index : *list) {
                    if (index < 0 || index >= cols * rows) return Refuse(error, tooSmall);
                }
            }
            // Whether a start finds plain land next to it depends on how the continents grew,
            // so the shape is tried with this very seed on the scratch map.
            RandomX dice(info.MapSeed);
            // Only success matters here; the starts found are discarded with the scratch map.
            std::vector<Tile*> spawns;
            if (!Creator_1004::Shape(map, dice, info, spawns)) {
                return Refuse(error, name + " finds no plain tile next to a start on a " + Size(info) + " map with seed " +
                                         std::to_string(info.MapSeed));
            }
            break;
        }
        case 1005: {
            const auto layout = [&](int draw) {
                std::vector<Tile*> s;
                std::vector<Tile*> o;
                std::vector<Tile*> b;
                // Only the start list is tested; the other two lists are filled and dropped.
                Creator_1005::Layout(map, n, draw, 0, s, o, b);
                return s;
            };
            if (!RingStartsFit(30, 60, static_cast<std::size_t>(starts), layout, always)) return Refuse(error, tooSmall);
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace hex
