#pragma once
#include <cstdint>
#include <string>

namespace hex {

// What a room slot holds; one byte on the wire.
enum class MultiplayerState : std::int32_t { Open = 0, Close = 1, Easy = 2, Normal = 3, Hard = 4, Crazy = 5, Human = 6 };

// The computer player a slot state stands for; 0 is a person (and open or closed slots).
std::uint8_t AutomatorOf(MultiplayerState state);

// One slot of the room.
struct Multiplayer {
    std::uint8_t Index = 0;
    MultiplayerState State = MultiplayerState::Open;
    std::string Token;
    std::uint8_t Seat = 1;
    std::int32_t Style = 0;
    std::string Name;

    Multiplayer() = default;
    Multiplayer(std::uint8_t index, std::int32_t style) : Index(index), Style(style) {}
    // Frees the slot; seat and style stay.
    void Restore() {
        State = MultiplayerState::Open;
        Token.clear();
        Name.clear();
    }
    bool operator==(const Multiplayer&) const = default;
};

// Keys of the room's custom properties, set once by the creator.
namespace RoomProperty {
inline constexpr const char* Version = "v";
inline constexpr const char* MapSeed = "ms";
inline constexpr const char* BattleSeed = "bs";
inline constexpr const char* MapEntry = "m";
inline constexpr const char* Groups = "g";
inline constexpr const char* RoundTime = "r";
inline constexpr const char* LockFog = "f";
inline constexpr const char* ClientMore = "c";
}  // namespace RoomProperty

}  // namespace hex
