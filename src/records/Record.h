#pragma once
#include <cstdint>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Instr.h"
#include "battle/MapInfo.h"
#include "battle/Player.h"

namespace hex {

// The local seat's standing at the start of the battle and of every new round.
struct Section {
    int Score = 0;  // displayed score
    int Power = 0;
    int Tiles = 0;  // growable tiles
};

// One battle as set up and played: enough to rebuild it exactly.
struct Record {
    int Version = 1;
    BattleMode Mode = BattleMode::Tournament;
    MapInfo TheMapInfo;
    std::vector<Player> Players;  // in the order given to the set-up
    std::uint8_t MySeat = 1;      // before any seat shuffle
    int Score = 0;
    int Turns = 0;
    std::int64_t Ticks = 0;  // local time of the result, 100 ns units since 0001-01-01
    std::vector<Section> Sections;
    std::vector<Instr> Instrs;  // executed instructions and round markers
};

}  // namespace hex
