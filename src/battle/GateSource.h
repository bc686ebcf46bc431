#pragma once
// The readable source of a campaign gate (content/gates/*.gate): `key = value` lines, then
// "grid:" and the map drawn as it looks, top row first, odd rows indented half a cell.
//
//   entry = 1001          chapter = 1         boss = false        reward = 20
//   automator = 255       perfect = 4         good = 7            grade = 1
//   cylinder = false      fog = false         director = 0
//   player = 1 1 0 1001   (optional, repeated: seat, ally mask, computer number, style)
//   grid:
//   o  o  ^  ~  o
//     o  S1:3@A  o  c:2  o
//
// A cell is its type (`.` hollow, `o` plain, `S` stronghold, `^` mountain, `~` water), then an
// optional owner (1-12 a participant, `c` creeps, `b` blocks), `:power` and a mark `@A`.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/MapInfo.h"

namespace hex {

struct GateSource {
    std::string File;  // shown in error messages
    int Entry = 0;
    int Chapter = 0;
    bool Boss = false;
    int Reward = 0;
    int Automator = 0;
    int Perfect = 0;
    int Good = 0;
    MapInfo Info;                       // the map; Name is set when the sheet is built
    std::map<char, int> Marks;          // mark letter -> tile index
    std::map<std::string, int> KeyLine; // where each key was given, for later errors
    int GridLine = 0;
    std::map<int, std::pair<int, int>> CellPlace;  // tile index -> (line, column) of its cell

    // "file:line:column: " of a key (or the file head when it was not given).
    std::string Where(const std::string& key) const;
    std::string WhereCell(int index) const;
};

// What the checks need from the other content tables.
struct GateCheckContext {
    bool Known = false;          // false: the grade and style checks are skipped
    std::set<int> Grades;        // grade table entries
    int BaseStyles = 0;          // styles with the base flag
    std::set<int> Styles;        // every style entry
};

namespace GateSources {

// Parses one source; none and "file:line:column: reason" on any fault.
std::optional<GateSource> Parse(const std::string& text, const std::string& file, std::string* error);

// The checks across the whole campaign; false and the first fault with its place.
bool Check(const std::vector<GateSource>& gates, const GateCheckContext& context, std::string* error);

// The gate sheet in the table source form (JSON text): a placeholder row 0, then the gates by
// entry, each named "chapter-place" (also its map's name) with its map in the map text form.
std::string Sheet(std::vector<GateSource> gates);

// The names the sheet gives: "c-k", k counted from 1 within the chapter in entry order.
std::map<int, std::string> Names(const std::vector<GateSource>& gates);

// Where the tutorial expects its marks on gates 1001-1007 (7 columns wide).
const std::map<int, std::map<char, int>>& TutorialMarks();
constexpr int TUTORIAL_COLUMNS = 7;

// The grid drawn back from a map, as in a source, every cell followed by its index in
// brackets when `indices` is set.
std::string DrawGrid(const MapInfo& info, bool indices);

}  // namespace GateSources
}  // namespace hex
