#include "content/TableCheck.h"

#include "content/TableData.h"

namespace hex::TableCheck {
namespace {

struct Bound {
    const char* field;
    long long value, low, high;
};

bool Within(const std::string& row, std::initializer_list<Bound> bounds, std::string* why) {
    for (const Bound& b : bounds) {
        if (b.value >= b.low && b.value <= b.high) continue;
        if (why != nullptr)
            *why = row + ": " + b.field + " " + std::to_string(b.value) + " is outside " + std::to_string(b.low) + " to " +
                   std::to_string(b.high);
        return false;
    }
    return true;
}

constexpr long long BIG = 1'000'000'000;  // coins, prices and counts: never negative, never near overflow
// The battle's own limits (the set-up refuses anything else; computer player numbers are
// checked there too): a tile's power is one byte, tile indices travel as 16 bits.
constexpr long long MAX_START_POWER = 255;
constexpr long long MAX_PLAYERS = 12;
constexpr long long MAX_TILES = 65536;
constexpr long long MAX_STYLE = 65535;

}  // namespace

bool CheckRow(const ITableData& row, std::string* why) {
    const std::string name = "row " + std::to_string(row.GetEntry());
    if (const auto* g = dynamic_cast<const GameGradeTableData*>(&row)) {
        return Within("grade " + name,
                      {{"MyStart", g->MyStart(), 0, MAX_START_POWER},
                       {"AiStart", g->AiStart(), 0, MAX_START_POWER},
                       {"ScoreBonus", g->ScoreBonus(), 0, 10000},
                       {"CoinBonus", g->CoinBonus(), 0, 10000}},
                      why);
    }
    if (const auto* s = dynamic_cast<const MapSizeTableData*>(&row)) {
        return Within("map size " + name,
                      {{"MaxPlayers", s->MaxPlayers(), 1, MAX_PLAYERS},
                       {"MapCol", s->MapCol(), 3, MAX_TILES},
                       {"MapRow", s->MapRow(), 3, MAX_TILES},
                       {"tiles", static_cast<long long>(s->MapCol()) * s->MapRow(), 9, MAX_TILES}},
                      why);
    }
    if (const auto* m = dynamic_cast<const LadderMapTableData*>(&row)) {
        return Within("ladder map " + name, {{"Creator", m->Creator(), 1001, 1005}, {"RequireCoin", m->RequireCoin(), 0, BIG}},
                      why);
    }
    if (const auto* gate = dynamic_cast<const GateMapTableData*>(&row)) {
        // Its map text is read (and refused with its own line) when the gate is played.
        return Within("gate " + name,
                      {{"Perfect", gate->Perfect(), 0, BIG}, {"Good", gate->Good(), 0, BIG}, {"Reward", gate->Reward(), 0, BIG}},
                      why);
    }
    if (const auto* style = dynamic_cast<const TileStyleTableData*>(&row))
        return Within("tile style " + name, {{"Entry", style->Entry(), 0, MAX_STYLE}, {"Price", style->Price(), 0, BIG}}, why);
    if (const auto* a = dynamic_cast<const AchievementTableData*>(&row))
        return Within("achievement " + name, {{"MaxValue", a->MaxValue(), 0, BIG}, {"Reward", a->Reward(), 0, BIG}}, why);
    return true;
}

}  // namespace hex::TableCheck
