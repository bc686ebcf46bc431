#pragma once
#include <cstdint>
#include <string>

namespace hex {

// One seat of a battle: participants 1..12 in turn order, creeps 0, blocks 255.
struct Player {
    static constexpr std::uint8_t NONE = 128;
    static constexpr std::uint8_t CREEPS = 0;
    static constexpr std::uint8_t BLOCKS = 255;
    static constexpr int AUTOMATOR_IDLE = 255;

    std::uint8_t Seat = 0;
    std::uint32_t Ally = 0;
    std::string Name = "UNKNOWN";
    int Automator = 0;  // 0 a person; otherwise the computer player's number
    int Style = 0;
    int Point = 0;
    int Power = 0;
    int Score = 0;
    bool Defeated = false;
    float RoundRemainTime = 0;
    float TotalRemainTime = 0;
    int TileScore = 0;
    int Kill = 0;
};

}  // namespace hex
