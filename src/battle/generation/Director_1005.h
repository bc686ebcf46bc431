#pragma once
#include <map>
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// The shrinking zone: from the rim inward, tiles fade round by round and are then destroyed,
// so the playable zone around the middle keeps shrinking.
class Director_1005 final : public IDirector {
public:
    explicit Director_1005(BattleCore& core);

    // Measures every tile's distance from the middle; once per battle, after the map is built.
    void Ready() override;
    // Fades and destroys by the round number alone, so any round may be asked in any order.
    void Action(int round) override;

    const std::map<int, float>& Alpha() const { return _alpha; }

private:
    BattleCore& _core;
    Map& _map;
    std::vector<float> _dict;     // world distance of each tile from the middle tile
    std::map<int, float> _alpha;  // opacity the view gives each tile
    float _radius = 0;
    float _shrink = 1.732f;
    float _radius1 = 0;
    float _radius2 = 0;
    float _radius3 = 0;
    float _radius4 = 0;
};

}  // namespace hex
