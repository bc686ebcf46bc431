#pragma once
#include <memory>
#include <string>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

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
// Shared instance: every caller sets the map and target again right before it sorts.
struct DistanceAscend {
    void Init(const Map* map, const Tile* target) {
        _map = map;
        _target = target;
    }
    int operator()(const Tile* x, const Tile* y) const {
        return _map->GetHexDistance(x, _target) - _map->GetHexDistance(y, _target);
    }

private:
    const Map* _map = nullptr;
    const Tile* _target = nullptr;
};

class Factory {
public:
    static inline Param1Ascend TheParam1Ascend;
    static inline Param2Ascend TheParam2Ascend;
    static inline IndexDescend TheIndexDescend;
    static inline PowerDescend ThePowerDescend;
    static inline CostAscend TheCostAscend;
    static inline DistanceAscend TheDistanceAscend;

    // The judge; there is only one, whatever the number.
    static std::unique_ptr<IBalance> CreateBalance(int entry);
    // Computer players 1, 2, 3 and 5; 255 and any other number the idle one.
    static std::unique_ptr<IAutomator> CreateAutomator(int entry);
    // Generators 1001-1005; none for any other number.
    static std::unique_ptr<ICreator> CreateCreator(int entry);
    // 1005 the shrinking zone; any other number the default director.
    static std::unique_ptr<IDirector> CreateDirector(int entry);
    // Whether the generator the map names can lay out this many participants (with the reason
    // in *error when not). Lives with the generators, so the battle need not include them.
    static bool CanGenerate(const MapInfo& info, int participants, std::string* error);
    // Whether a computer-player number names a strategy of ours (0 is a person).
    static bool IsKnownAutomator(int entry);
};

}  // namespace hex
