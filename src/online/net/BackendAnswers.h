#pragma once
// What the backend answers, read into plain values. Pure and total: any bytes give a value or
// none, never an exception, so a damaged or hostile answer cannot stop the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hex::net {

struct LoginAnswer {
    std::string playerId;
    std::string sessionToken;
};
// None unless both are there as text.
std::optional<LoginAnswer> DecodeLoginAnswer(const std::string& body);

// " CODE: MESSAGE" of an {"error": {...}} answer; empty for anything else.
std::string DecodeErrorAnswer(const std::string& body);

// A title data value as a number (written as text or as a number). None when the key is absent;
// `bad` is set when it is there but no whole number.
std::optional<int> DecodeTitleNumber(const std::string& body, const std::string& key, bool& bad);

// The name the service stored; none when missing or blank.
std::optional<std::string> DecodeDisplayName(const std::string& body);

// The text stored under `key`; none when the player has none (or it is not text).
std::optional<std::string> DecodeUserDataValue(const std::string& body, const std::string& key);

struct StatisticValue {
    std::string name;
    std::int64_t value = 0;
};
// Entries without a name are left out; a value that is no whole number reads as 0.
std::vector<StatisticValue> DecodeStatistics(const std::string& body);

struct BoardRow {
    std::string displayName;
    std::string playerId;
    int position = -1;  // -1 when not given
    std::int64_t value = 0;
    bool verified = false;
};
struct BoardAnswer {
    std::vector<BoardRow> entries;
    std::int64_t nextResetTicks = 0;  // 0: the board never resets (or no time was readable)
};
// None when the answer is no JSON object.
std::optional<BoardAnswer> DecodeBoardAnswer(const std::string& body);

// "2026-12-28T00:00:00Z" as date-time ticks (100 ns since 0001-01-01, UTC); 0 for anything else.
std::int64_t IsoToTicks(const std::string& text);

}  // namespace hex::net
