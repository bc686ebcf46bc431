/*
 * Reads gates from their text form, checks a set of them together, and produces the JSON sheet
 * that carries them; it can also draw a map as grid text. Parse handles one source alone: key =
 * value lines first, then a grid whose cells are packed into words of type, seat and power. It
 * records where keys and cells stood, and Check uses those places in its messages. Check works
 * across the set and confirms that each map survives a round trip through its text. Sheet sorts,
 * names and writes without checking, so Check belongs before it.
 */
#include "battle/GateSource.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Tile.h"
#include "base/Bytes.h"

namespace hex {
namespace {

std::string Place(const std::string& file, int line, int column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Returns false so that a caller can store the message and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

// The second scan stops at a, so text of blanks alone gives an empty string and b - a cannot wrap
// around.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A whole decimal number within [lo, hi]; none otherwise.
std::optional<int> Number(const std::string& text, int lo, int hi) {
    // Nine characters at most, sign and leading zeros included, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    // A lone minus sign is not a number.
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// Leaves out 0, the person, and 4. Parse takes any player number from 0 to 255, so Check uses this
// to narrow it.
bool IsComputer(int n) { return n == 1 || n == 2 || n == 3 || n == 5 || n == Player::AUTOMATOR_IDLE; }

// Keeps the start of the piece beside its text, so a fault can point into the source line.
struct Token {
    std::string text;
    int column = 0;  // 1-based
};

// Only spaces and tabs separate, and no token is empty, which ParseCell relies on when it reads
// the first character. "o  S3" gives "o" at column 1 and "S3" at column 4; a blank line gives an
// empty list.
std::vector<Token> Split(const std::string& line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return out;
}

// A tab counts as four wherever it stands, so the result is a width for comparing rows rather than
// a count of characters.
int Indent(const std::string& line) {
    int n = 0;
    for (char c : line) {
        if (c == ' ') ++n;
        else if (c == '\t') n += 4;
        else break;
    }
    return n;
}

// The letters must match those ParseCell reads; a type value outside the list is drawn as '?'.
char TypeChar(TileType t) {
    switch (t) {
        case TileType::Hollow: return '.';
        case TileType::Plain: return 'o';
        case TileType::Stronghold: return 'S';
        case TileType::Mountain: return '^';
        case TileType::Water: return '~';
    }
    return '?';
}

// The word holds the type in bits 0-7, the seat in bits 8-15 and the power in bits 16-23. The mark
// is not part of the word: Parse moves it to the gate's Marks.
struct Cell {
    std::uint32_t word = 0;
    std::optional<char> mark;
};

// One cell token; `fault` names the problem and `at` its offset in the token.
bool ParseCell(const std::string& s, Cell& cell, std::string& fault, std::size_t& at) {
    at = 0;
    TileType type;
    switch (s[0]) {
        case '.': type = TileType::Hollow; break;
        case 'o': type = TileType::Plain; break;
        case 'S': type = TileType::Stronghold; break;
        case '^': type = TileType::Mountain; break;
        case '~': type = TileType::Water; break;
        default: return fault = std::string("'") + s[0] + "' is not a cell type (. o S ^ ~)", false;
    }
    // After the type come three optional parts in fixed order: owner, ":power", "@mark". "S3:20@A"
    // is a stronghold of seat 3 with power 20 and mark A.
    std::size_t i = 1;
    int seat = Player::NONE;
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        const std::size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // The whole run of digits is taken first, so "o13" is refused as owner 13 instead of being
        // read as owner 1 with a stray 3.
        const auto n = Number(s.substr(start, i - start), 1, 12);
        if (!n) return at = start, fault = "an owner is 1 to 12, c or b", false;
        seat = *n;
    } else if (i < s.size() && (s[i] == 'c' || s[i] == 'b')) {
        seat = s[i] == 'c' ? Player::CREEPS : Player::BLOCKS;
        ++i;
    }
    if (seat != Player::NONE && (type == TileType::Hollow || type == TileType::Mountain))
        return at = 1, fault = "a hollow or mountain cell has no owner", false;
    // An owned cell without a power has 1, so "o3" and "o3:1" give the same word; an unowned cell
    // has 0.
    int power = seat == Player::NONE ? 0 : 1;
    if (i < s.size() && s[i] == ':') {
        // Steps over the colon, so start - 1 points at the colon and start at the digits. "S3:"
        // leaves no digits, which Number refuses.
        const std::size_t start = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (seat == Player::NONE) return at = start - 1, fault = "only an owned cell carries power", false;
        const auto n = Number(s.substr(start, i - start), 1, 99);
        if (!n) return at = start, fault = "power is 1 to 99", false;
        power = *n;
    }
    if (i < s.size() && s[i] == '@') {
        // The mark must end the token: exactly one character may follow the @.
        if (i + 2 != s.size() || !std::isupper(static_cast<unsigned char>(s[i + 1])))
            return at = i, fault = "a mark is @ and one capital letter", false;
        cell.mark = s[i + 1];
        i += 2;
    }
    // Whatever the optional parts did not use up is a fault; "o3x" stops at offset 2 with 'x' left
    // over.
    if (i != s.size()) return at = i, fault = "unexpected '" + s.substr(i) + "' in a cell", false;
    // For "o3:5" the seat adds 0x300 and the power 0x50000 to the type value.
    cell.word = static_cast<std::uint32_t>(type) | (static_cast<std::uint32_t>(seat) << 8) |
                (static_cast<std::uint32_t>(power) << 16);
    return true;
}

// The reverse of ParseCell, without the mark, which the word does not hold. An unowned cell is its
// type letter alone.
std::string CellText(std::uint32_t word) {
    const auto type = static_cast<TileType>(word & 0xFFu);
    const int seat = static_cast<int>((word >> 8) & 0xFFu);
    const int power = static_cast<int>((word >> 16) & 0xFFu);
    std::string s(1, TypeChar(type));
    if (seat == Player::NONE) return s;
    if (seat == Player::CREEPS) s += 'c';
    else if (seat == Player::BLOCKS) s += 'b';
    else s += std::to_string(seat);
    // Power 1 is left out because ParseCell assumes it for an owned cell.
    if (power != 1) s += ":" + std::to_string(power);
    return s;
}

// Puts the map and its players into one byte string, so Check can compare two maps at once; only
// what these two writers put out is compared.
Bytes TextBytes(const MapInfo& info) {
    ByteWriter w;
    info.Write(w);
    info.WritePlayers(w);
    return w.Take();
}

// A key added here also needs a branch in Parse, which would otherwise read its value as a number
// and drop it. "grid:" is absent because Parse looks for it before it looks for a key.
const std::set<std::string>& Keys() {
    static const std::set<std::string> keys = {"entry", "chapter", "boss",     "reward", "automator", "perfect",
                                               "good",  "grade",   "cylinder", "fog",    "director",  "player"};
    return keys;
}

}  // namespace

std::string GateSource::Where(const std::string& key) const {
    const auto it = KeyLine.find(key);
    return Place(File, it == KeyLine.end() ? 1 : it->second, 1);
}

// An index without a recorded cell falls back to the "grid:" line.
std::string GateSource::WhereCell(int index) const {
    const auto it = CellPlace.find(index);
    if (it == CellPlace.end()) return Place(File, GridLine, 1);
    return Place(File, it->second.first, it->second.second);
}

namespace GateSources {

// Reads header lines up to "grid:", makes sure the required keys came, then reads the grid into
// the map. Returns none at the first fault. Rules that need the tables or the other gates are left
// to Check.
std::optional<GateSource> Parse(const std::string& text, const std::string& file, std::string* error) {
    GateSource g;
    g.File = file;
    MapInfo& info = g.Info;
    // Every map setting gets a fixed value first, so optional keys may be left out and the same
    // source gives the same map. The name stays empty until Sheet fills it in.
    info.Name = "";
    info.Description = "";
    info.Author = "Hexpanse";
    info.DateTime = 0;
    info.MapSeed = 0;
    info.Cylinder = false;
    info.RandomSeat = false;
    info.HasFog = false;
    info.Director = 0;
    info.GameGrade = 1;

    std::vector<std::string> lines;
    {
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) {
            // Sources may have Windows line endings; a '\r' left on a grid row would stick to its
            // last cell and make ParseCell refuse it.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    auto fail = [&](int line, int column, const std::string& message) {
        Fail(error, Place(file, line, column) + message);
        return std::optional<GateSource>();
    };

    // Shared by both loops: the step past "grid:" before the break makes the second loop start at
    // the first grid line.
    std::size_t n = 0;
    bool grid = false;
    for (; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        std::string line = lines[n];
        // Comments are cut from header lines only; in the grid a '#' is read as part of a cell.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (Trim(line).empty()) continue;
        if (Trim(line) == "grid:") {
            grid = true;
            g.GridLine = lineNo;
            ++n;
            break;
        }
        const std::size_t eq = line.find('=');
        const int keyColumn = Indent(line) + 1;
        if (eq == std::string::npos) return fail(lineNo, keyColumn, "expected 'key = value' or 'grid:'");
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // One step makes eq 1-based, one passes the '=', and the indent passes the blanks. In
        // "good = 9" eq is 5 and one blank follows, giving column 8.
        const int valueColumn = static_cast<int>(eq) + 2 + Indent(line.substr(eq + 1));
        if (Keys().count(key) == 0) return fail(lineNo, keyColumn, "unknown key '" + key + "'");
        if (key != "player" && g.KeyLine.count(key) != 0) return fail(lineNo, keyColumn, "'" + key + "' is given twice");
        // Only the first line of a key is kept; for the repeatable "player" Check counts on from
        // there.
        if (g.KeyLine.count(key) == 0) g.KeyLine[key] = lineNo;

        auto integer = [&](int lo, int hi) -> std::optional<int> { return Number(value, lo, hi); };
        auto boolean = [&]() -> std::optional<bool> {
            if (value == "true") return true;
            if (value == "false") return false;
            return std::nullopt;
        };
        if (key == "boss" || key == "cylinder" || key == "fog") {
            const auto b = boolean();
            if (!b) return fail(lineNo, valueColumn, key + " is true or false");
            (key == "boss" ? g.Boss : key == "cylinder" ? info.Cylinder : info.HasFog) = *b;
        } else if (key == "player") {
            const std::vector<Token> parts = Split(value);
            if (parts.size() != 4) return fail(lineNo, valueColumn, "player is: seat ally automator style");
            const auto seat = Number(parts[0].text, 1, 12);
            const auto ally = Number(parts[1].text, 1, (1 << 12) - 1);
            const auto automator = Number(parts[2].text, 0, 255);
            const auto style = Number(parts[3].text, 0, 999999);
            // Token columns are 1-based within the value. With the value at column 10, a token at
            // its column 3 is reported at 9 + 3 = 12.
            const int base = valueColumn - 1;
            if (!seat) return fail(lineNo, base + parts[0].column, "a seat is 1 to 12");
            if (!ally) return fail(lineNo, base + parts[1].column, "an ally mask is 1 to 4095");
            if (!automator) return fail(lineNo, base + parts[2].column, "a computer number is 0 to 255");
            if (!style) return fail(lineNo, base + parts[3].column, "a style is a number");
            Player p;
            p.Seat = static_cast<std::uint8_t>(*seat);
            p.Ally = static_cast<std::uint32_t>(*ally);
            p.Name = "";  // filled at set-up: the person's name, or the computer's numbered name
            p.Automator = *automator;
            p.Style = *style;
            info.Players.push_back(p);
        } else {
            // A wide range that only keeps out nonsense; the real limits of these keys are in
            // Check.
            const auto v = integer(-999999, 999999);
            if (!v) return fail(lineNo, valueColumn, key + " is a whole number");
            if (key == "entry") g.Entry = *v;
            else if (key == "chapter") g.Chapter = *v;
            else if (key == "reward") g.Reward = *v;
            else if (key == "automator") g.Automator = *v;
            else if (key == "perfect") g.Perfect = *v;
            else if (key == "good") g.Good = *v;
            else if (key == "grade") info.GameGrade = *v;
            else if (key == "director") info.Director = *v;
        }
    }
    // The other keys are optional. A missing key is reported at the "grid:" line, or at the last
    // line when there is none, and before the missing grid itself.
    for (const char* required : {"entry", "chapter", "automator", "perfect", "good", "reward"}) {
        if (g.KeyLine.count(required) == 0)
            return fail(grid ? g.GridLine : static_cast<int>(lines.size()), 1, std::string("'") + required + "' is missing");
    }
    if (!grid) return fail(static_cast<int>(lines.size()), 1, "no 'grid:' line");

    struct Row {
        int line;
        int indent;
        std::vector<Token> cells;
    };
    std::vector<Row> rows;
    for (; n < lines.size(); ++n) {
        // Blank lines are skipped, so row numbers come from the rows kept and not from the line
        // numbers.
        const std::vector<Token> cells = Split(lines[n]);
        if (cells.empty()) continue;
        rows.push_back({static_cast<int>(n) + 1, Indent(lines[n]), cells});
    }
    if (rows.empty()) return fail(g.GridLine, 1, "the grid has no rows");
    const int totalRow = static_cast<int>(rows.size());
    const int totalCol = static_cast<int>(rows.front().cells.size());
    if (totalRow < 2 || totalCol < 2 || totalRow > 63 || totalCol > 63)
        return fail(rows.front().line, 1, "a grid is 2 to 63 cells each way");
    // The text shows the top row first while rows count from the bottom: of three rows the first
    // has r = 2. This pass finds the smallest indent of the even and of the odd rows, and the
    // large start values give way because there are at least two rows.
    int evenIndent = 1 << 20, oddIndent = 1 << 20;
    for (int i = 0; i < totalRow; ++i) {
        const int r = totalRow - 1 - i;
        int& least = (r % 2 == 1) ? oddIndent : evenIndent;
        least = std::min(least, rows[static_cast<std::size_t>(i)].indent);
    }
    info.MapCol = totalCol;
    info.MapRow = totalRow;
    info.MapData.assign(static_cast<std::size_t>(totalCol * totalRow), 0);
    int highestSeat = 0;
    for (int i = 0; i < totalRow; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        const int r = totalRow - 1 - i;
        if (static_cast<int>(row.cells.size()) != totalCol)
            return fail(row.line, row.cells.front().column,
                        "row has " + std::to_string(row.cells.size()) + " cells, the top row " + std::to_string(totalCol));
        // Only the relation of the indents matters, so a grid may be shifted as a whole. With even
        // rows from 0 and odd rows from 2, an odd row needs at least 1 and an even row at most 1.
        if (r % 2 == 1 && row.indent <= evenIndent)
            return fail(row.line, 1, "odd rows (counted from 0 at the bottom) are indented half a cell");
        if (r % 2 == 0 && row.indent >= oddIndent)
            return fail(row.line, 1, "even rows (counted from 0 at the bottom) are not indented");
        for (int c = 0; c < totalCol; ++c) {
            const Token& t = row.cells[static_cast<std::size_t>(c)];
            Cell cell;
            std::string fault;
            std::size_t at = 0;
            // The offset within the token is added to the token's column, so the fault points at
            // the exact character.
            if (!ParseCell(t.text, cell, fault, at)) return fail(row.line, t.column + static_cast<int>(at), fault);
            // Tiles count from the left of the bottom row: with 7 columns, row 2 and column 3 give
            // 2 * 7 + 3 = 17.
            const int index = r * totalCol + c;
            info.MapData[static_cast<std::size_t>(index)] = cell.word;
            g.CellPlace[index] = {row.line, t.column};
            if (cell.mark) {
                if (g.Marks.count(*cell.mark) != 0)
                    return fail(row.line, t.column, std::string("mark ") + *cell.mark + " is used twice");
                g.Marks[*cell.mark] = index;
            }
            const int seat = static_cast<int>((cell.word >> 8) & 0xFFu);
            if (seat >= 1 && seat <= 12) highestSeat = std::max(highestSeat, seat);
        }
    }
    // Player lines decide the number of participants when there are some; otherwise the highest
    // seat in the grid does. Seats 1 and 3 alone count as three participants, and Check then wants
    // a stronghold for seat 2 too.
    info.MaxPlayers = info.Players.empty() ? highestSeat : static_cast<int>(info.Players.size());
    return g;
}

bool Check(const std::vector<GateSource>& gatesIn, const GateCheckContext& context, std::string* error) {
    if (gatesIn.empty()) return Fail(error, "no gates");
    // Sorting pointers leaves the caller's list in its own order.
    std::vector<const GateSource*> gates;
    for (const GateSource& g : gatesIn) gates.push_back(&g);
    std::stable_sort(gates.begin(), gates.end(), [](const GateSource* a, const GateSource* b) { return a->Entry < b->Entry; });

    std::map<int, int> bosses;
    std::set<int> chapters;
    for (std::size_t i = 0; i < gates.size(); ++i) {
        const GateSource& g = *gates[i];
        // In sorted order the gate at place i must be 1001 + i. For 1001, 1002, 1002 the third
        // place expects 1003 and finds a repeat; for 1001, 1003 the second place finds 1002
        // missing.
        const int expected = 1001 + static_cast<int>(i);
        if (g.Entry != expected) {
            if (g.Entry < expected) return Fail(error, g.Where("entry") + "entry " + std::to_string(g.Entry) + " is used twice");
            return Fail(error, g.Where("entry") + "entries run from 1001 without gaps: " + std::to_string(expected) +
                                   " is missing");
        }
        if (g.Chapter < 1 || g.Chapter > 4) return Fail(error, g.Where("chapter") + "chapters are 1 to 4");
        if (i > 0 && g.Chapter < gates[i - 1]->Chapter)
            return Fail(error, g.Where("chapter") + "chapters rise with the entries");
        chapters.insert(g.Chapter);
        // Catches a second boss at once; a chapter without one shows only after the last gate, in
        // the loop below.
        if (g.Boss && ++bosses[g.Chapter] > 1)
            return Fail(error, g.Where("boss") + "chapter " + std::to_string(g.Chapter) + " has a second boss");
        // Together the two tests also keep good at 1 or more.
        if (g.Perfect < 1 || g.Perfect > g.Good) return Fail(error, g.Where("perfect") + "1 <= perfect <= good is needed");
        if (g.Reward < 0) return Fail(error, g.Where("reward") + "a reward is not negative");
        if (!IsComputer(g.Automator)) return Fail(error, g.Where("automator") + "computer numbers are 1, 2, 3, 5 or 255");
        const MapInfo& info = g.Info;
        if (info.Director < 0) return Fail(error, g.Where("director") + "a director is not negative");
        // Without a known context the grade and style tests are skipped.
        if (context.Known && context.Grades.count(info.GameGrade) == 0)
            return Fail(error, g.Where("grade") + "grade " + std::to_string(info.GameGrade) + " is not in the grade table");
        if (info.MaxPlayers < 2 || info.MaxPlayers > 12)
            return Fail(error, Place(g.File, g.GridLine, 1) + "a gate has 2 to 12 participants");

        if (!info.Players.empty()) {
            for (std::size_t k = 0; k < info.Players.size(); ++k) {
                const Player& p = info.Players[k];
                // Only the first player line is recorded, so the place of entry k is counted on
                // from it.
                const std::string at = Place(g.File, g.KeyLine.at("player") + static_cast<int>(k), 1);
                // Requiring seat k + 1 at place k rules out gaps and repeats in one test.
                if (p.Seat != k + 1) return Fail(error, at + "the player list gives seats 1, 2, 3 ... in order");
                if (p.Seat == 1 && p.Automator != 0) return Fail(error, at + "the person plays seat 1 (computer number 0)");
                if (p.Seat != 1 && !IsComputer(p.Automator))
                    return Fail(error, at + "computer numbers are 1, 2, 3, 5 or 255");
                if (context.Known && context.Styles.count(p.Style) == 0)
                    return Fail(error, at + "style " + std::to_string(p.Style) + " is not in the style table");
            }
        } else if (context.Known && context.BaseStyles < info.MaxPlayers) {
            // Without player lines no styles are named, so the table needs one base style per
            // participant: six participants with five base styles fail.
            return Fail(error, Place(g.File, g.GridLine, 1) + std::to_string(info.MaxPlayers) +
                                   " participants need as many base styles; the style table has " +
                                   std::to_string(context.BaseStyles));
        }
        // A set, because a participant may own several strongholds and needs just one.
        std::set<int> strongholds;
        for (std::size_t k = 0; k < info.MapData.size(); ++k) {
            const std::uint32_t word = info.MapData[k];
            const int seat = static_cast<int>((word >> 8) & 0xFFu);
            if (seat != Player::NONE && seat != Player::CREEPS && seat != Player::BLOCKS && seat > info.MaxPlayers)
                return Fail(error, g.WhereCell(static_cast<int>(k)) + "seat " + std::to_string(seat) +
                                       " is not a participant (" + std::to_string(info.MaxPlayers) + ")");
            if (static_cast<TileType>(word & 0xFFu) == TileType::Stronghold && seat >= 1 && seat <= info.MaxPlayers)
                strongholds.insert(seat);
        }
        for (int s = 1; s <= info.MaxPlayers; ++s) {
            if (strongholds.count(s) == 0)
                return Fail(error, Place(g.File, g.GridLine, 1) + "participant " + std::to_string(s) + " has no stronghold");
        }
        // Tutorial marks are fixed tile indices, and an index depends on the width, so these gates
        // must keep their column count. The lookup below throws for an entry without marks, so
        // this range and the table in TutorialMarks must change together.
        if (g.Entry >= 1001 && g.Entry <= 1007) {
            if (info.MapCol != TUTORIAL_COLUMNS)
                return Fail(error, Place(g.File, g.GridLine, 1) + "a tutorial gate is 7 columns wide");
            for (const auto& [mark, index] : TutorialMarks().at(g.Entry)) {
                const auto it = g.Marks.find(mark);
                if (it == g.Marks.end())
                    return Fail(error, Place(g.File, g.GridLine, 1) + "the tutorial needs mark " + mark + " at tile " +
                                           std::to_string(index));
                // For entry 1005, mark A must stand at tile 33. Marks the table does not list are
                // ignored.
                if (it->second != index)
                    return Fail(error, g.WhereCell(it->second) + "mark " + mark + " is at tile " +
                                           std::to_string(it->second) + ", the tutorial points at " + std::to_string(index));
            }
        }
        // The text the table carries must read back as this very map.
        const std::optional<MapInfo> back = GameHelper::ParseMapData(info.ToText());
        // The name is still empty in this comparison, as Sheet sets it later on its own copy.
        if (!back || TextBytes(*back) != TextBytes(info))
            return Fail(error, Place(g.File, g.GridLine, 1) + "the map text does not decode to the map");
    }
    for (int c = 1; c <= 4; ++c) {
        if (chapters.count(c) == 0) return Fail(error, gates.back()->File + ": chapter " + std::to_string(c) + " has no gates");
        // Reading bosses[c] adds a zero for a chapter without a boss, so that case fails here as
        // well.
        if (bosses[c] != 1)
            return Fail(error, gates.back()->File + ": chapter " + std::to_string(c) + " has no boss gate");
    }
    const int last = gates.back()->Entry;
    // Entries have no gaps by now, so a last entry at or above the number proves that the gate
    // exists. The same two numbers are TOURNAMENT_UNLOCK_GATE and EDITOR_UNLOCK_GATE in
    // GameConstant.h and should move with them.
    for (int needed : {1013, 1023}) {
        if (last < needed) return Fail(error, gates.back()->File + ": gate " + std::to_string(needed) + " must exist");
    }
    return true;
}

// A name is the chapter and the gate's place within it, counted in entry order. Entries 1001 and
// 1002 in chapter 1 and 1003 in chapter 2 become "1-1", "1-2" and "2-1".
std::map<int, std::string> Names(const std::vector<GateSource>& gates) {
    std::vector<const GateSource*> sorted;
    for (const GateSource& g : gates) sorted.push_back(&g);
    std::stable_sort(sorted.begin(), sorted.end(), [](const GateSource* a, const GateSource* b) { return a->Entry < b->Entry; });
    std::map<int, int> place;
    std::map<int, std::string> out;
    for (const GateSource* g : sorted) out[g->Entry] = std::to_string(g->Chapter) + "-" + std::to_string(++place[g->Chapter]);
    return out;
}

// Takes the list by value, so sorting it and filling in names does not reach the caller's gates.
std::string Sheet(std::vector<GateSource> gates) {
    std::stable_sort(gates.begin(), gates.end(), [](const GateSource& a, const GateSource& b) { return a.Entry < b.Entry; });
    const std::map<int, std::string> names = Names(gates);
    // The ordered kind keeps keys as inserted, so equal gates give equal text, which
    // BuildSheetFile counts on when it compares with the old file.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // Row 0 is no gate: the chapter list counts it out of its star total.
    rows.push_back({{"Entry", 0}, {"Chapter", 0}, {"Name", ""}, {"Data", ""}, {"Perfect", 0},
                    {"Good", 0}, {"Automator", 0}, {"Boss", false}, {"Reward", 0}});
    for (GateSource& g : gates) {
        // Set before ToText is called, so the text is made from the named map.
        g.Info.Name = names.at(g.Entry);
        nlohmann::ordered_json row;
        row["Entry"] = g.Entry;
        row["Chapter"] = g.Chapter;
        row["Name"] = g.Info.Name;
        row["Data"] = g.Info.ToText();
        row["Perfect"] = g.Perfect;
        row["Good"] = g.Good;
        row["Automator"] = g.Automator;
        row["Boss"] = g.Boss;
        row["Reward"] = g.Reward;
        rows.push_back(std::move(row));
    }
    nlohmann::ordered_json sheet;
    sheet["sheet"] = "GateMapTableData";
    sheet["grouped"] = false;
    sheet["rows"] = std::move(rows);
    return sheet.dump(1) + "\n";
}

// Maps a gate entry to the tile index each mark must have, on a grid 7 columns wide: 17 is row 2,
// column 3. The static table is built once, so the returned reference stays valid.
const std::map<int, std::map<char, int>>& TutorialMarks() {
    static const std::map<int, std::map<char, int>> marks = {
        {1001, {{'A', 17}, {'B', 24}, {'C', 32}}},
        {1002, {{'A', 39}, {'B', 40}}},
        {1003, {{'A', 16}, {'B', 18}, {'C', 31}}},
        {1004, {{'A', 17}, {'B', 24}, {'C', 32}, {'D', 39}}},
        {1005, {{'A', 33}}},
        {1006, {{'A', 8}, {'B', 9}}},
        {1007, {{'A', 17}}},
    };
    return marks;
}

// Draws the top row first and shifts odd rows, the layout Parse expects. A map whose data does not
// match its size gives an empty string. Indices add text such as "[17]" to each cell, which Parse
// would refuse.
std::string DrawGrid(const MapInfo& info, bool indices) {
    if (info.MapCol <= 0 || info.MapRow <= 0 ||
        info.MapData.size() != static_cast<std::size_t>(info.MapCol) * static_cast<std::size_t>(info.MapRow))
        return "";
    std::vector<std::string> cells(info.MapData.size());
    std::size_t width = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        cells[k] = CellText(info.MapData[k]);
        if (indices) cells[k] += "[" + std::to_string(k) + "]";
        width = std::max(width, cells[k].size());
    }
    // Two blanks beyond the longest cell keep neighbours apart. With "S12:20" as the longest the
    // width is 8, and odd rows start 4 in.
    width += 2;
    std::string out;
    for (int r = info.MapRow - 1; r >= 0; --r) {
        std::string line(r % 2 == 1 ? width / 2 : 0, ' ');
        for (int c = 0; c < info.MapCol; ++c) {
            std::string cell = cells[static_cast<std::size_t>(r * info.MapCol + c)];
            // The last cell is not padded, so lines have no trailing blanks.
            if (c + 1 < info.MapCol) cell.resize(width, ' ');
            line += cell;
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace GateSources
}  // namespace hex
