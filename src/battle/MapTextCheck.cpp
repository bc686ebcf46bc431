#include "battle/MapTextCheck.h"

#include <cstdint>

#include "base/Base64.h"
#include "base/Zlib.h"
#include "battle/BattleTypes.h"
#include "battle/GameConstant.h"
#include "battle/Player.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::MapTextCheck {
namespace {

bool Refuse(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

std::string Num(long long v) { return std::to_string(v); }

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool Accessible(std::uint32_t type) {
    return type == static_cast<std::uint32_t>(TileType::Plain) || type == static_cast<std::uint32_t>(TileType::Stronghold) ||
           type == static_cast<std::uint32_t>(TileType::Water);
}

bool KnownStyle(int style) {
    return TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, style) != nullptr;
}

bool IsOneBit(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

bool CheckPlayerList(const MapInfo& info, std::string& reason) {
    if (static_cast<int>(info.Players.size()) != info.MaxPlayers)
        return Refuse(reason, "the map lists " + Num(static_cast<long long>(info.Players.size())) + " participants for MaxPlayers " +
                                  Num(info.MaxPlayers));
    for (std::size_t i = 0; i < info.Players.size(); ++i) {
        const Player& p = info.Players[i];
        const std::string who = "participant " + Num(static_cast<long long>(i + 1));
        if (p.Seat != i + 1) return Refuse(reason, who + " sits on seat " + Num(p.Seat) + ", not " + Num(static_cast<long long>(i + 1)));
        if (i == 0 && p.Automator != 0) return Refuse(reason, who + " must be the person (computer player " + Num(p.Automator) + ")");
        if (i > 0 && p.Automator != 1 && p.Automator != 2 && p.Automator != 3 && p.Automator != Player::AUTOMATOR_IDLE)
            return Refuse(reason, who + " has computer player " + Num(p.Automator) + " (1, 2, 3 or 255)");
        if (!IsOneBit(p.Ally) || p.Ally >= (1u << GameConstant::MAX_PLAYERS))
            return Refuse(reason, who + " has team mask " + Num(p.Ally) + " (one bit below 1 << 12)");
        if (!KnownStyle(p.Style)) return Refuse(reason, who + " has tile style " + Num(p.Style) + ", not in the style table");
        std::string why;
        if (!IsValidName(p.Name, why)) return Refuse(reason, who + "'s name " + why);
    }
    return true;
}

}  // namespace

bool IsValidName(std::string_view name, std::string& reason) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1Fu;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0Fu;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07u;
            len = 4;
        } else {
            return Refuse(reason, "is not valid UTF-8");
        }
        if (i + len > name.size()) return Refuse(reason, "is not valid UTF-8 (cut short)");
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80) return Refuse(reason, "is not valid UTF-8");
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return Refuse(reason, "is not valid UTF-8");
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return Refuse(reason, "holds a control character");
        i += len;
        if (++chars > MAX_NAME) return Refuse(reason, "is longer than " + Num(MAX_NAME) + " characters");
    }
    return true;
}

bool CheckValues(const MapInfo& info, std::string& reason) {
    if (info.MapCol < MIN_SIZE || info.MapCol > MAX_SIZE)
        return Refuse(reason, "MapCol " + Num(info.MapCol) + " is outside " + Num(MIN_SIZE) + " to " + Num(MAX_SIZE));
    if (info.MapRow < MIN_SIZE || info.MapRow > MAX_SIZE)
        return Refuse(reason, "MapRow " + Num(info.MapRow) + " is outside " + Num(MIN_SIZE) + " to " + Num(MAX_SIZE));
    if (info.MaxPlayers < MIN_PLAYERS || info.MaxPlayers > GameConstant::MAX_PLAYERS)
        return Refuse(reason, "MaxPlayers " + Num(info.MaxPlayers) + " is outside " + Num(MIN_PLAYERS) + " to " +
                                  Num(GameConstant::MAX_PLAYERS));
    const std::size_t tiles = static_cast<std::size_t>(info.MapCol) * static_cast<std::size_t>(info.MapRow);
    if (!info.MapData.empty() && info.MapData.size() != tiles)
        return Refuse(reason, "the map data holds " + Num(static_cast<long long>(info.MapData.size())) + " cells for " +
                                  Num(info.MapCol) + " x " + Num(info.MapRow));
    for (std::size_t i = 0; i < info.MapData.size(); ++i) {
        const std::uint32_t word = info.MapData[i];
        const std::uint32_t type = word & 0xFF, seat = (word >> 8) & 0xFF, power = (word >> 16) & 0xFF;
        const std::string cell = "cell " + Num(static_cast<long long>(i));
        if (type > static_cast<std::uint32_t>(TileType::Water)) return Refuse(reason, cell + " has tile type " + Num(type));
        if (seat == Player::NONE) {
            if (power != 0) return Refuse(reason, cell + " is unowned with power " + Num(power));
            continue;
        }
        if (!Accessible(type)) return Refuse(reason, cell + " of type " + Num(type) + " has an owner");
        const bool seatOk = seat == Player::CREEPS || seat == Player::BLOCKS || (seat >= 1 && seat <= static_cast<std::uint32_t>(info.MaxPlayers));
        if (!seatOk) return Refuse(reason, cell + " has seat " + Num(seat) + " with " + Num(info.MaxPlayers) + " participants");
        if (power < 1 || power > MAX_POWER) return Refuse(reason, cell + " has power " + Num(power) + " (1 to " + Num(MAX_POWER) + ")");
    }
    std::string why;
    if (!IsValidName(info.Name, why)) return Refuse(reason, "the map name " + why);
    if (!IsValidName(info.Author, why)) return Refuse(reason, "the author " + why);
    if (!info.Players.empty() && !CheckPlayerList(info, reason)) return false;
    return true;
}

std::optional<MapInfo> Read(std::string_view text, std::string& reason) {
    if (text.size() > MAX_TEXT) {
        reason = "the text is longer than " + Num(MAX_TEXT) + " characters";
        return std::nullopt;
    }
    std::string packedText;
    packedText.reserve(text.size());
    for (char c : text)
        if (!IsAsciiSpace(c)) packedText.push_back(c);
    const std::optional<Bytes> packed = Base64::Decode(packedText);
    if (!packed) {
        reason = "the text is not valid Base64";
        return std::nullopt;
    }
    const std::optional<Bytes> bytes = Zlib::Inflate(*packed, MAX_INFLATED);
    if (!bytes) {
        reason = "the text is not one complete zlib stream of at most " + Num(MAX_INFLATED) + " bytes";
        return std::nullopt;
    }
    MapInfo info;
    ByteReader reader(*bytes);
    if (!info.Read(reader)) {
        reason = "the map data ends early (binary form)";
        return std::nullopt;
    }
    if (!reader.AtEnd() && !info.ReadPlayers(reader)) {
        reason = "the map data ends early (player list)";
        return std::nullopt;
    }
    if (!reader.AtEnd()) {
        reason = Num(static_cast<long long>(reader.Remaining())) + " bytes are left over after the player list";
        return std::nullopt;
    }
    for (std::uint32_t& word : info.MapData) word &= 0x00FFFFFFu;
    if (!CheckValues(info, reason)) return std::nullopt;
    return info;
}

}  // namespace hex::MapTextCheck
