#include "battle/MapInfoCheck.h"

#include <cstdint>

#include "battle/GameConstant.h"
#include "battle/Tile.h"

namespace hex::MapInfoCheck {
namespace {

bool Refuse(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
}

bool Within(long long value, long long low, long long high) { return value >= low && value <= high; }

std::string Range(const char* field, long long value, long long low, long long high) {
    return std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
           std::to_string(high);
}

}  // namespace

bool Check(const MapInfo& info, std::string* why) {
    struct Bound {
        const char* field;
        long long value, low, high;
    };
    const Bound bounds[] = {
        {"MaxPlayers", info.MaxPlayers, 1, GameConstant::MAX_PLAYERS},
        {"MapCol", info.MapCol, 1, MAX_TILES},
        {"MapRow", info.MapRow, 1, MAX_TILES},
        {"MapSeed", info.MapSeed, 0, INT32_MAX},
        {"MyStart", info.MyStart, 0, MAX_START_POWER},
        {"AIStart", info.AIStart, 0, MAX_START_POWER},
        {"BattleSeed", info.BattleSeed, 0, INT32_MAX},
        {"RoundTime", info.RoundTime, 0, MAX_ROUND_TIME},
    };
    for (const Bound& b : bounds)
        if (!Within(b.value, b.low, b.high)) return Refuse(why, Range(b.field, b.value, b.low, b.high));
    const long long tiles = static_cast<long long>(info.MapCol) * info.MapRow;
    if (tiles > MAX_TILES)
        return Refuse(why, "a map of " + std::to_string(info.MapCol) + " x " + std::to_string(info.MapRow) +
                               " tiles is larger than " + std::to_string(MAX_TILES) + " tiles");
    // Generated maps carry no tiles; the others one word per tile.
    if (!info.MapData.empty() && static_cast<long long>(info.MapData.size()) != tiles)
        return Refuse(why, "the map data holds " + std::to_string(info.MapData.size()) + " words for " +
                               std::to_string(tiles) + " tiles");
    for (std::size_t i = 0; i < info.MapData.size(); ++i) {
        const std::uint32_t type = info.MapData[i] & 0xFF;
        if (type > static_cast<std::uint32_t>(TileType::Water))
            return Refuse(why, "map word " + std::to_string(i) + " has tile type " + std::to_string(type));
    }
    if (static_cast<int>(info.Players.size()) > GameConstant::MAX_PLAYERS)
        return Refuse(why, "the map lists " + std::to_string(info.Players.size()) + " players, more than " +
                               std::to_string(GameConstant::MAX_PLAYERS));
    return CheckPlayers(info.Players, why);
}

bool CheckPlayers(const std::vector<Player>& players, std::string* why) {
    if (static_cast<int>(players.size()) > GameConstant::MAX_PLAYERS)
        return Refuse(why, std::to_string(players.size()) + " players are more than " +
                               std::to_string(GameConstant::MAX_PLAYERS));
    for (const Player& p : players) {
        const std::string who = "player on seat " + std::to_string(p.Seat);
        if (p.Seat == Player::CREEPS || p.Seat == Player::BLOCKS || p.Seat == Player::NONE)
            return Refuse(why, who + ": participants sit on seats 1 to 254 other than 128");
        if (!Within(p.Style, 0, MAX_STYLE)) return Refuse(why, who + ": " + Range("Style", p.Style, 0, MAX_STYLE));
    }
    return true;
}

}  // namespace hex::MapInfoCheck
