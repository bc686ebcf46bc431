/*
 * Tests a map description, a participant list or a name against fixed rules and changes none of
 * them. The checks run in order and stop at the first broken rule, whose text goes through Refuse
 * into the caller's string. Check bounds the header numbers before it multiplies or compares them,
 * then walks the tile words and hands the participants to CheckPlayers. CheckEditorMap applies its
 * narrower limits first and finishes with Check, so a map it accepts meets both sets of rules.
 */
#include "battle/MapInfoCheck.h"

#include <cstdint>

#include "battle/BattleTypes.h"
#include "battle/GameConstant.h"
#include "battle/Tile.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::MapInfoCheck {
namespace {

// Returns false in every case, so a check can store its reason and fail in one statement. A null
// `why` drops the text.
bool Refuse(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
}

// Both ends are included.
bool Within(long long value, long long low, long long high) { return value >= low && value <= high; }

// A RoundTime of 90000 gives "RoundTime 90000 is outside 0 to 86400".
std::string Range(const char* field, long long value, long long low, long long high) {
    return std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
           std::to_string(high);
}

std::string Num(long long v) { return std::to_string(v); }

// The tile types that may carry an owner in an editor map. It takes the raw number from the map
// word, so a value outside the enum simply matches nothing.
bool Accessible(std::uint32_t type) {
    return type == static_cast<std::uint32_t>(TileType::Plain) || type == static_cast<std::uint32_t>(TileType::Stronghold) ||
           type == static_cast<std::uint32_t>(TileType::Water);
}

// Stricter than the Style bound in CheckPlayers: the number must have a row in the style table.
bool KnownStyle(int style) {
    return TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, style) != nullptr;
}

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8. Zero would pass that
// test too, so it is excluded first.
bool IsOneBit(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Expects a list that is not empty and a MaxPlayers already within bounds; CheckEditorMap sees to
// both.
bool CheckEditorPlayers(const MapInfo& info, std::string* why) {
    if (static_cast<int>(info.Players.size()) != info.MaxPlayers)
        return Refuse(why, "the map lists " + Num(static_cast<long long>(info.Players.size())) + " participants for MaxPlayers " +
                               Num(info.MaxPlayers));
    for (std::size_t i = 0; i < info.Players.size(); ++i) {
        const Player& p = info.Players[i];
        const std::string who = "participant " + Num(static_cast<long long>(i + 1));
        // Seats must follow list order, so three participants sit on 1, 2 and 3. This also rules
        // out gaps and duplicates.
        if (p.Seat != i + 1) return Refuse(why, who + " sits on seat " + Num(p.Seat) + ", not " + Num(static_cast<long long>(i + 1)));
        if (i == 0 && p.Automator != 0) return Refuse(why, who + " must be the person (computer player " + Num(p.Automator) + ")");
        if (i > 0 && p.Automator != 1 && p.Automator != 2 && p.Automator != 3 && p.Automator != Player::AUTOMATOR_IDLE)
            return Refuse(why, who + " has computer player " + Num(p.Automator) + " (1, 2, 3 or 255)");
        // For 12 players the largest mask that passes is 1 << 11, or 2048. Masks are not compared
        // with each other, so participants may share a team.
        if (!IsOneBit(p.Ally) || p.Ally >= (1u << GameConstant::MAX_PLAYERS))
            return Refuse(why, who + " has team mask " + Num(p.Ally) + " (one bit below 1 << 12)");
        if (!KnownStyle(p.Style)) return Refuse(why, who + " has tile style " + Num(p.Style) + ", not in the style table");
        // Receives the end of the sentence from IsValidName, as in "participant 2's name holds a
        // control character".
        std::string name;
        if (!IsValidName(p.Name, &name)) return Refuse(why, who + "'s name " + name);
    }
    return true;
}

}  // namespace

// Of each tile word only the type byte is examined here; the owner and power bytes are left to
// CheckEditorMap.
bool Check(const MapInfo& info, std::string* why) {
    struct Bound {
        const char* field;
        long long value, low, high;
    };
    // The order of the rows decides which field is reported when several are out of range.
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
    // Each side may still be 65536 here, and 65536 x 65536 does not fit in 32 bits, so one factor
    // is widened before multiplying. A map of 256 x 256 is exactly at the limit and passes.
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
    // CheckPlayers has the same limit; testing it here first lets the message speak of the map.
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
        // Tile words use these seat values for cells that no participant holds, so a participant
        // on one of them could not be told apart.
        if (p.Seat == Player::CREEPS || p.Seat == Player::BLOCKS || p.Seat == Player::NONE)
            return Refuse(why, who + ": participants sit on seats 1 to 254 other than 128");
        if (!Within(p.Style, 0, MAX_STYLE)) return Refuse(why, who + ": " + Range("Style", p.Style, 0, MAX_STYLE));
    }
    return true;
}

// Decodes one code point per round and applies the control character and length rules to it. An
// empty name passes. The reasons are sentence endings, to be put after the name's description by
// the caller.
bool IsValidName(std::string_view name, std::string* why) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // The lead byte gives its low bits and the length. For C3 A9, C3 leaves 3, and the
            // loop below makes (3 << 6) | 0x29 = 0xE9. Leads C0 and C1 could only begin overlong
            // forms and are refused, which is why the later overlong test has no two-byte case.
            cp = b & 0x1Fu;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0Fu;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07u;
            len = 4;
        } else {
            return Refuse(why, "is not valid UTF-8");
        }
        // Must come before the loop, which reads name[i + k] without a bounds test of its own.
        if (i + len > name.size()) return Refuse(why, "is not valid UTF-8 (cut short)");
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80) return Refuse(why, "is not valid UTF-8");
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return Refuse(why, "is not valid UTF-8");
        // Tested on the code point, not the bytes: U+0085 arrives as C2 85 and would be missed by
        // a look at single bytes below 0x20.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return Refuse(why, "holds a control character");
        i += len;
        // Counts code points, so 32 characters may take up to 128 bytes; the 33rd is refused.
        if (++chars > MAX_NAME) return Refuse(why, "is longer than " + Num(MAX_NAME) + " characters");
    }
    return true;
}

bool CheckEditorMap(const MapInfo& info, std::string* why) {
    // The editor's narrower limits speak first, so a refusal names the editor's rule.
    if (!Within(info.MapCol, EDITOR_MIN_SIZE, EDITOR_MAX_SIZE)) return Refuse(why, Range("MapCol", info.MapCol, EDITOR_MIN_SIZE, EDITOR_MAX_SIZE));
    if (!Within(info.MapRow, EDITOR_MIN_SIZE, EDITOR_MAX_SIZE)) return Refuse(why, Range("MapRow", info.MapRow, EDITOR_MIN_SIZE, EDITOR_MAX_SIZE));
    if (!Within(info.MaxPlayers, EDITOR_MIN_PLAYERS, GameConstant::MAX_PLAYERS))
        return Refuse(why, Range("MaxPlayers", info.MaxPlayers, EDITOR_MIN_PLAYERS, GameConstant::MAX_PLAYERS));
    // Both sides are known to be positive by now, so the casts cannot turn a negative size into a
    // huge one.
    const std::size_t tiles = static_cast<std::size_t>(info.MapCol) * static_cast<std::size_t>(info.MapRow);
    if (!info.MapData.empty() && info.MapData.size() != tiles)
        return Refuse(why, "the map data holds " + Num(static_cast<long long>(info.MapData.size())) + " cells for " +
                               Num(info.MapCol) + " x " + Num(info.MapRow));
    for (std::size_t i = 0; i < info.MapData.size(); ++i) {
        const std::uint32_t word = info.MapData[i];
        // The word 0x00050201 holds type 1, seat 2 and power 5. Bits 24-31 are ignored.
        const std::uint32_t type = word & 0xFF, seat = (word >> 8) & 0xFF, power = (word >> 16) & 0xFF;
        const std::string cell = "cell " + Num(static_cast<long long>(i));
        if (type > static_cast<std::uint32_t>(TileType::Water)) return Refuse(why, cell + " has tile type " + Num(type));
        // An unowned cell may have any known type but no power, and the owner rules below do not
        // apply to it.
        if (seat == Player::NONE) {
            if (power != 0) return Refuse(why, cell + " is unowned with power " + Num(power));
            continue;
        }
        if (!Accessible(type)) return Refuse(why, cell + " of type " + Num(type) + " has an owner");
        // Besides the two special seats, an owner must be one of the map's participants: with
        // MaxPlayers 4, seat 5 is refused.
        const bool seatOk = seat == Player::CREEPS || seat == Player::BLOCKS || (seat >= 1 && seat <= static_cast<std::uint32_t>(info.MaxPlayers));
        if (!seatOk) return Refuse(why, cell + " has seat " + Num(seat) + " with " + Num(info.MaxPlayers) + " participants");
        // An owned cell needs at least 1 power, and the top is the editor's limit, not the 255 a
        // byte could hold.
        if (power < 1 || power > EDITOR_MAX_POWER)
            return Refuse(why, cell + " has power " + Num(power) + " (1 to " + Num(EDITOR_MAX_POWER) + ")");
    }
    // Written only when a name is refused, so one string serves both tests.
    std::string name;
    if (!IsValidName(info.Name, &name)) return Refuse(why, "the map name " + name);
    if (!IsValidName(info.Author, &name)) return Refuse(why, "the author " + name);
    if (!info.Players.empty() && !CheckEditorPlayers(info, why)) return false;
    // Then what any map must be (start powers, seeds, round time, ...).
    return Check(info, why);
}

}  // namespace hex::MapInfoCheck
