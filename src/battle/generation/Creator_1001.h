#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// An oval land inside a mountain rim, starts on rings around the middle and mountain ranges
// between them.
class Creator_1001 final : public ICreator {
public:
    explicit Creator_1001(BattleCore& core);

    void Generate(const MapInfo& info) override;
    // Draws the layout's angle and fills the starts and the mountain seeds.
    void DistributeOrigins(int maxPlayers, std::vector<Tile*>& spawns, std::vector<Tile*>& bulges);

    // The layout for one value of the draw (see DrawRange).
    static void Layout(Map& map, int maxPlayers, int draw, std::vector<Tile*>& spawns, std::vector<Tile*>& bulges);
    // The draw DistributeOrigins makes for `maxPlayers`: [min, max), or false for none.
    static bool DrawRange(int maxPlayers, int& min, int& max);
    // How many starts the layout makes (more than players for 7, 9 and 11).
    static int StartCount(int maxPlayers);

    // Rim and oval, shared with generator 1005: the border and everything outside the oval
    // becomes mountain, taken. Returns the number of tiles left untouched.
    static int RimAndOval(Map& map);

private:
    BattleCore& _core;
    Map& _map;
};

}  // namespace hex
