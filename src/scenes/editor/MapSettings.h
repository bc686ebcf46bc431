#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/GameConstant.h"
#include "battle/MapInfo.h"
#include "battle/MapInfoCheck.h"

namespace hex::MapSettings {

// Limits of the form's number fields: default when empty, min, max, odd only. The ranges are
// the editor map check's, so the form never makes a map the check refuses.
struct IntField {
    int Default, Min, Max;
    bool Odd;
};
inline constexpr IntField MAX_PLAYERS{6, MapInfoCheck::EDITOR_MIN_PLAYERS, GameConstant::MAX_PLAYERS, false};
inline constexpr IntField MAP_COL{25, MapInfoCheck::EDITOR_MIN_SIZE, MapInfoCheck::EDITOR_MAX_SIZE, true};
inline constexpr IntField MAP_ROW{25, MapInfoCheck::EDITOR_MIN_SIZE, MapInfoCheck::EDITOR_MAX_SIZE, true};
inline constexpr std::size_t MAX_DIGITS = 3;   // number fields take up to three digits
inline constexpr std::size_t MAX_NAME = MapInfoCheck::MAX_NAME;  // characters of a name field

// The number a field stands for: empty (or not a number) gives the default; an even number in an
// odd-only field loses one; then raised to min and lowered to max.
int OnInputInteger(const std::string& input, const IntField& field);

// What a text field keeps of typed text: digits only (up to MAX_DIGITS) for number fields,
// the first MAX_NAME characters without control characters for name fields.
std::string LimitDigits(const std::string& text);
std::string LimitName(const std::string& text);

// Brings the participant list to n: new ones get seat i + 1, the person on seat 1 (named
// `userName`), computer strength 1 elsewhere, ally mask 1 << i, the name PLAYER_N with i, and
// the style ids of the tile-style table (table order) that no participant holds yet, in order.
// Extra participants are dropped from the end.
void InitPlayers(MapInfo& info, int n, const std::string& userName);

// A pasted map text through the paste check: none (with the reason logged) when refused. A text
// without participants gets the defaults for its MaxPlayers.
std::optional<MapInfo> ParsePasted(const std::string& text, const std::string& userName);

// Strength list entry <-> Player.Automator (entry 0 idle, k -> k).
int AutomatorOfEntry(int entry);
int EntryOfAutomator(int automator);
// Team list entry <-> ally mask.
std::uint32_t AllyOfEntry(int entry);
int EntryOfAlly(std::uint32_t ally, int count);

}  // namespace hex::MapSettings
