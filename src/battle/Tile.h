/*
 * Holds the state of one map cell and the small rules derived from it. Voltage decides how much
 * Power may leave the tile, Attack and Defend are rights that Reset renews, and the owner is a
 * seat plus an alliance mask set together by SetOwner.
 */
#pragma once
#include <climits>
#include <cstdint>

#include "battle/BattleTypes.h"
#include "battle/Player.h"

namespace hex {

// One map cell. The Map owns the tiles; everything else holds plain pointers to them.
struct Tile {
    std::uint16_t Index = 0;
    TileType Type = TileType::Plain;

    int Power = 0;
    int Voltage = 0;  // > 0: supplied
    int Attack = 0;   // > 0: may still expand this turn
    int Defend = 0;   // > 0: still strikes back when attacked
    int G_Cost = 0;
    int H_Cost = 0;
    // Index of the tile the search came from; meaningful only along the last search's path.
    int Parent = 0;
    int Param1 = 0;
    int Param2 = 0;
    bool Conductivity = false;

    std::uint8_t Seat() const { return _seat; }
    std::uint32_t Ally() const { return _ally; }
    void SetOwner(std::uint8_t seat, std::uint32_t ally) {
        _seat = seat;
        _ally = ally;
    }

    bool Accessible() const { return Type == TileType::Plain || Type == TileType::Stronghold || Type == TileType::Water; }
    bool Taxable() const { return Voltage > 0 && (Type == TileType::Plain || Type == TileType::Stronghold); }
    bool Growable() const { return Taxable(); }
    bool IsFree() const { return _seat == Player::NONE; }
    // A supplied tile with Power 1 is inactive, as its AttackPower would be 0.
    bool Active() const { return Attack > 0 && !(Voltage > 0 && Power <= 1); }
    // A supplied tile keeps one unit back: Power 5 attacks with 4, or with 5 when unsupplied.
    int AttackPower() const { return Voltage > 0 ? Power - 1 : Power; }
    int DefendPower() const { return Defend > 0 ? Power : 0; }
    // Alliances are bit masks, and one shared bit makes friends. A tile with mask 0 is hostile to
    // every tile, itself included.
    bool IsFriendly(const Tile& other) const { return (_ally & other._ally) != 0; }
    bool IsHostile(const Tile& other) const { return (_ally & other._ally) == 0; }

    void Reset() {
        // Creeps, seat 0, take the other branch and get both rights.
        if (_seat == Player::BLOCKS || _seat == Player::NONE) {
            Attack = 0;
            Defend = 0;
        } else {
            Attack = 1;
            Defend = Type == TileType::Stronghold ? INT_MAX : 1;
        }
    }
    void Clear() {
        _seat = Player::NONE;
        _ally = 0;
        Power = 0;
        Voltage = 0;
        Attack = 0;
        Defend = 0;
    }
    void Destroy() {
        // Clear leaves Type alone, so it is changed separately; Hollow is neither accessible nor
        // taxable.
        Clear();
        Type = TileType::Hollow;
    }

private:
    std::uint8_t _seat = Player::NONE;
    std::uint32_t _ally = 0;
};

}  // namespace hex
