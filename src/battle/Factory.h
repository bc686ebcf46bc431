#pragma once
#include <memory>
#include <string>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// A comparison of two tiles: negative puts x first. Plain integer differences, no tie-break;
// lists are always sorted with hex::Sort so equal keys land alike on every device.
struct Param1Ascend {
    int operator()(const Tile* x, const Tile* y) const { return x->Param1 - y->Param1; }
};
struct Param2Ascend {
    int operator()(const Tile* x, const Tile* y) const { return x->Param2 - y->Param2; }
};
struct IndexDescend {
    int operator()(const Tile* x, const Tile* y) const { return static_cast<int>(y->Index) - static_cast<int>(x->Index); }
};
struct PowerDescend {
    int operator()(const Tile* x, const Tile* y) const { return y->Power - x->Power; }
};
struct CostAscend {
    int operator()(const Tile* x, const Tile* y) const { return (x->G_Cost + x->H_Cost) - (y->G_Cost + y->H_Cost); }
};
// Nearest to `target` first; made where it sorts.
struct DistanceAscend {
    DistanceAscend(const Map& map, const Tile* target) : _map(&map), _target(target) {}
    int operator()(const Tile* x, const Tile* y) const {
        return _map->GetHexDistance(x, _target) - _map->GetHexDistance(y, _target);
    }

private:
    const Map* _map;
    const Tile* _target;
};

class Factory {
public:
    // The orders without state; DistanceAscend is made where it sorts.
    static constexpr Param1Ascend TheParam1Ascend{};
    static constexpr Param2Ascend TheParam2Ascend{};
    static constexpr IndexDescend TheIndexDescend{};
    static constexpr PowerDescend ThePowerDescend{};
    static constexpr CostAscend TheCostAscend{};

    // The judge; there is only one, whatever the number.
    static std::unique_ptr<IBalance> CreateBalance(BattleCore& core, int entry);
    // Computer players 1, 2, 3 and 5; 255 and any other number the idle one.
    static std::unique_ptr<IAutomator> CreateAutomator(BattleCore& core, int entry);
    // Generators 1001-1005; none for any other number.
    static std::unique_ptr<ICreator> CreateCreator(BattleCore& core, int entry);
    // 1005 the shrinking zone; any other number the default director.
    static std::unique_ptr<IDirector> CreateDirector(BattleCore& core, int entry);
    // Whether the generator the map names can lay out this many participants (with the reason
    // in *error when not). Lives with the generators, so the battle need not include them.
    static bool CanGenerate(const MapInfo& info, int participants, std::string* error);
    // Whether a computer-player number names a strategy of ours (0 is a person).
    static bool IsKnownAutomator(int entry);
};

}  // namespace hex
