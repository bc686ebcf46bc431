#pragma once
#include <cstdint>
#include <vector>

#include "battle/Map.h"
#include "battle/Tile.h"

namespace hex {

class BattleCore;

class IElectric {
public:
    virtual ~IElectric() = default;
    virtual void Calculate(BattleCore& core) = 0;
};

// The supply network: an owned stronghold feeds its owner's Plain tiles connected to it
// through that owner's Plain tiles. Part of one Battle; the lists are scratch of the last run.
class Electric final : public IElectric {
public:
    static constexpr int STRONGHOLD_VOLTAGE = 9999;

    // The game's current battle (scene code).
    static Electric& Instance();

    // Recomputes every tile's Voltage, then credits the newly supplied tiles and penalises the
    // ones cut off (BattleCore::TilePowerUps, then TilePowerOff).
    void Calculate(BattleCore& core) override;
    // Spreads supply from one owned stronghold over the voltages the map holds now.
    void CalculateVoltage(Map& map, const Tile* origin);
    // Marks the regions that could ever be supplied (and zeroes every Voltage); returns how many
    // tiles are conductive.
    int CalConductivityTile(Map& map);
    // Spreads the conductive mark from one stronghold.
    void ConductivityTest(Map& map, const Tile* origin);

    // The tiles the last Calculate found newly supplied / cut off, in index order.
    const std::vector<Tile*>& Ups() const { return _ups; }
    const std::vector<Tile*>& Off() const { return _off; }

private:
    // Breadth-first from the tiles in _frontier: a Plain neighbour of the same seat takes the
    // frontier tile's voltage minus one when that is higher than its own. In breadth-first
    // order every tile is raised once, straight to its final value.
    void Spread(Map& map);

    std::vector<int> _voltages;
    std::vector<Tile*> _ups;
    std::vector<Tile*> _off;
    std::vector<std::int32_t> _frontier;
};

}  // namespace hex
