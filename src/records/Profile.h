#pragma once
#include <string>
#include <vector>

#include "records/IntMap.h"

namespace hex {

// Statistics of one ladder map.
struct Subtotal {
    int HighestScore = 0;
    int HighestNumber = 0;  // most participants in a won game
    int HighestGrade = 0;   // highest grade won
    int TotalWins = 0;
    int TotalTurns = 0;
    int TotalScore = 0;
    int TotalCoins = 0;
};

// Progress of one achievement.
struct Achieve {
    int Entry = 0;
    int Progress = 0;
    bool Received = false;  // its coin reward was collected
};

// The player's lasting state.
struct Profile {
    std::string UserName = "咯咯";
    int Coin = 0;
    int UseTileStyle = 1001;
    int UseLadderMap = 1001;
    int UseMapSize = 1;
    int UseGameGrade = 1;
    IntMap<int> TileStyles{{1001, 1}, {1002, 1}, {1003, 1}};  // style -> 1 when owned
    IntMap<int> GateStars;                                    // gate -> stars 0..3
    IntMap<bool> Maps{{1001, true}};                          // ladder map -> owned
    IntMap<int> EditorSlots{{0, 0}, {1, 0}};                  // slot -> 0 empty, 1 holds a map
    std::vector<std::string> RecordKeys;                      // recent games, oldest first
    IntMap<Subtotal> Subtotals;
    int FastestScore = 0;
    int FastestOccupy = 0;
    IntMap<Achieve> Achievements;
    int AdsCount = 0;

    // The map's statistics, created when missing; the map becomes owned when it has no entry.
    Subtotal& GetSubtotal(int map);
    int GetGateStars(int entry) const;
};

}  // namespace hex
