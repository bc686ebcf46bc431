/*
 * Converts between what the editor form's controls hold and what a map stores: numbers, names,
 * participants, strength and team entries. The functions keep no state of their own; InitPlayers
 * changes the map it is given, and the others return their result. ParsePasted checks the text
 * first and calls InitPlayers only when it brought no participants.
 */
#include "scenes/editor/MapSettings.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "battle/MapInfoCheck.h"
#include "battle/MapTextCheck.h"
#include "battle/Player.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::MapSettings {

int OnInputInteger(const std::string& input, const IntField& field) {
    // At most nine digits keep std::stoi within int; a sign or a space gives the default.
    if (input.empty() || input.size() > 9 || !std::all_of(input.begin(), input.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return field.Default;
    int v = std::stoi(input);
    // 24 becomes 23. The clamp comes after this, so an odd-only field needs odd limits to stay
    // odd.
    if (field.Odd && v % 2 == 0) v -= 1;
    return std::clamp(v, field.Min, field.Max);
}

std::string LimitDigits(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9' && out.size() < MAX_DIGITS) out.push_back(c);
    return out;
}

std::string LimitName(const std::string& text) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < MAX_NAME;) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the UTF-8 length, so 0xE4 takes three bytes. A stray continuation
        // byte counts as one.
        const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        const std::string one = text.substr(i, len);
        i += len;
        std::string why;
        if (!MapInfoCheck::IsValidName(one, &why)) continue;  // control characters and broken bytes
        out += one;
        ++chars;
    }
    return out;
}

void InitPlayers(MapInfo& info, int n, const std::string& userName) {
    n = std::clamp(n, 0, 12);
    const int current = static_cast<int>(info.Players.size());
    if (current < n) {
        std::vector<int> free;
        if (const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle))
            for (const auto& [entry, row] : *table) {
                const bool used = std::any_of(info.Players.begin(), info.Players.end(), [id = entry](const Player& p) { return p.Style == id; });
                if (!used) free.push_back(entry);
            }
        for (int i = current; i < n; ++i) {
            Player p;
            p.Seat = static_cast<std::uint8_t>(i + 1);
            p.Automator = i == 0 ? 0 : 1;
            p.Ally = 1u << i;
            p.Name = i == 0 ? userName : Format(LocalText::PLAYER_N(), i);
            // With 2 participants and n = 4, seats 3 and 4 take free[0] and free[1]; when the free
            // styles run out, the style is 0.
            const std::size_t k = static_cast<std::size_t>(i - current);
            p.Style = k < free.size() ? free[k] : 0;
            info.Players.push_back(p);
        }
    } else if (current > n) {
        info.Players.resize(static_cast<std::size_t>(n));
    }
}

std::optional<MapInfo> ParsePasted(const std::string& text, const std::string& userName) {
    std::string reason;
    std::optional<MapInfo> info = MapTextCheck::Read(text, reason);
    if (!info) {
        Log::Error("Map text refused: " + reason);
        return std::nullopt;
    }
    if (info->Players.empty()) InitPlayers(*info, info->MaxPlayers, userName);
    return info;
}

int AutomatorOfEntry(int entry) { return entry <= 0 ? Player::AUTOMATOR_IDLE : entry; }
int EntryOfAutomator(int automator) { return automator == Player::AUTOMATOR_IDLE ? 0 : automator; }
// The clamp keeps the shift inside 32 bits.
std::uint32_t AllyOfEntry(int entry) { return 1u << std::clamp(entry, 0, 31); }
int EntryOfAlly(std::uint32_t ally, int count) {
    if (ally == 0) return 0;
    // A mask with one bit gives its index, so 8 gives 3, capped at the last list entry.
    const int v = static_cast<int>(std::nearbyint(std::log2(static_cast<double>(ally))));
    return std::min(v, std::max(count - 1, 0));
}

}  // namespace hex::MapSettings
