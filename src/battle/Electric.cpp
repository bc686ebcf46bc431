/*
 * Works out which tiles are supplied by flooding outward from strongholds through Plain tiles.
 * `Calculate` keeps the old voltages, reseeds the owned strongholds, spreads, and compares old
 * with new to tell the core which tiles gained or lost supply. A second flood ignores ownership
 * and marks what could ever be supplied. The work lists are members reused between runs, so runs
 * on one instance must not overlap.
 */
#include "battle/Electric.h"

#include "battle/Battle.h"
#include "battle/BattleCore.h"

namespace hex {

Electric& Electric::Instance() { return Battle::Current().Supply(); }

void Electric::Calculate(BattleCore& core) {
    Map& map = core.TheMap();
    std::vector<Tile>& tiles = map.Tiles();
    const std::size_t count = tiles.size();
    _voltages.resize(count);
    _ups.clear();
    _off.clear();
    _frontier.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Tile& t = tiles[i];
        // Saved before it is overwritten; the comparison after the spread depends on it.
        _voltages[i] = t.Voltage;
        if (t.Type == TileType::Stronghold && !t.IsFree()) {
            t.Voltage = STRONGHOLD_VOLTAGE;
            _frontier.push_back(static_cast<std::int32_t>(i));
        } else {
            t.Voltage = 0;
        }
    }
    // All strongholds at once: a Plain tile belongs to one seat, so it is only ever reached
    // from that seat's strongholds, and breadth-first order gives it the nearest one.
    Spread(map);
    for (std::size_t i = 0; i < count; ++i) {
        Tile& t = tiles[i];
        // Only crossing zero counts: a drop from 9998 to 9990 puts the tile in neither list.
        if (t.Voltage > 0 && _voltages[i] == 0) {
            _ups.push_back(&t);
        } else if (t.Voltage == 0 && _voltages[i] > 0) {
            _off.push_back(&t);
        }
    }
    core.TilePowerUps(_ups);
    core.TilePowerOff(_off);
}

// Clears nothing first and starts from the origin's present voltage; an origin at 0 spreads
// nothing.
void Electric::CalculateVoltage(Map& map, const Tile* origin) {
    if (origin == nullptr) return;
    _frontier.assign(1, origin->Index);
    Spread(map);
}

void Electric::Spread(Map& map) {
    std::vector<Tile>& tiles = map.Tiles();
    // The list grows while it is walked, so it is indexed and its size read afresh.
    for (std::size_t head = 0; head < _frontier.size(); ++head) {
        const Tile& f = tiles[static_cast<std::size_t>(_frontier[head])];
        const int next = f.Voltage - 1;
        const std::uint8_t seat = f.Seat();
        for (const std::int32_t n : map.AdjacentIndices(f.Index)) {
            Tile& t = tiles[static_cast<std::size_t>(n)];
            // A stronghold at 9999 gives its neighbours 9998 and theirs 9997; the strict
            // comparison keeps the wave from turning back.
            if (t.Type == TileType::Plain && t.Seat() == seat && t.Voltage < next) {
                t.Voltage = next;
                _frontier.push_back(n);
            }
        }
    }
    _frontier.clear();
}

int Electric::CalConductivityTile(Map& map) {
    std::vector<Tile>& tiles = map.Tiles();
    std::vector<const Tile*> sources;
    for (Tile& t : tiles) {
        // This wipes the current supply, so `Calculate` has to run afterwards to restore it.
        t.Voltage = 0;
        if (t.Type == TileType::Stronghold) {
            t.Conductivity = true;
            sources.push_back(&t);
        }
    }
    for (const Tile* s : sources) ConductivityTest(map, s);
    int conductive = 0;
    for (const Tile& t : tiles)
        if (t.Conductivity) ++conductive;
    return conductive;
}

void Electric::ConductivityTest(Map& map, const Tile* origin) {
    if (origin == nullptr) return;
    std::vector<Tile>& tiles = map.Tiles();
    std::vector<std::int32_t> wave{origin->Index};
    for (std::size_t head = 0; head < wave.size(); ++head) {
        for (const std::int32_t n : map.AdjacentIndices(wave[head])) {
            Tile& t = tiles[static_cast<std::size_t>(n)];
            // Seats are not checked, and a marked tile is not queued again, so overlapping regions
            // end the wave.
            if (t.Type == TileType::Plain && !t.Conductivity) {
                t.Conductivity = true;
                wave.push_back(n);
            }
        }
    }
}

}  // namespace hex
