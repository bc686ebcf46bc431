#include "content/TableSource.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>
#include <nlohmann/json.hpp>

#include "content/TableDataManager.h"

namespace hex::TableSource {
namespace {

using nlohmann::json;

// Each kind has a case in both WriteValue and ReadValue, and the two must mirror each other. A
// ByteArray is stored as a 32-bit count followed by that many bytes.
enum class Kind { Int, Bool, String, ByteArray };

// The name is the JSON key and appears in error messages; it is not written to the table file.
struct Field {
    const char* name;
    Kind kind;
};

// The order of the fields is the order of their values in each stored row, so moving one changes
// the format.
struct SheetLayout {
    const char* sheet;
    std::vector<Field> fields;
};

// Field order of each row type in the file; must match the rows' Load.
const std::vector<SheetLayout>& Layouts() {
    // Built once and then constant: FindLayout hands out pointers into this list.
    static const std::vector<SheetLayout> layouts = {
        {TableDataSheet::Localization,
         {{"Entry", Kind::Int}, {"Key", Kind::String}, {"Ref", Kind::Bool}, {"English", Kind::String},
          {"Simplified", Kind::String}, {"Traditional", Kind::String}, {"Japanese", Kind::String},
          {"Deutsch", Kind::String}, {"French", Kind::String}}},
        {TableDataSheet::TileStyle,
         {{"Entry", Kind::Int}, {"Image", Kind::String}, {"Price", Kind::Int}, {"Base", Kind::Bool}, {"Ads", Kind::Bool}}},
        {TableDataSheet::GateMap,
         {{"Entry", Kind::Int}, {"Chapter", Kind::Int}, {"Name", Kind::String}, {"Data", Kind::String},
          {"Perfect", Kind::Int}, {"Good", Kind::Int}, {"Automator", Kind::Int}, {"Boss", Kind::Bool},
          {"Reward", Kind::Int}}},
        {TableDataSheet::LadderMap,
         {{"Entry", Kind::Int}, {"Cylinder", Kind::Bool}, {"Automator", Kind::Int}, {"Balance", Kind::Int},
          {"Creator", Kind::Int}, {"Director", Kind::Int}, {"Icon", Kind::String}, {"Color", Kind::ByteArray},
          {"Name", Kind::String}, {"Description", Kind::String}, {"Author", Kind::String},
          {"RequireMap", Kind::Int}, {"RequireCoin", Kind::Int}, {"Test", Kind::Bool}}},
        {TableDataSheet::MapSize,
         {{"Entry", Kind::Int}, {"MaxPlayers", Kind::Int}, {"MapCol", Kind::Int}, {"MapRow", Kind::Int},
          {"Name", Kind::String}}},
        {TableDataSheet::GameGrade,
         {{"Entry", Kind::Int}, {"MyStart", Kind::Int}, {"AiStart", Kind::Int}, {"Automator", Kind::Int},
          {"ScoreBonus", Kind::Int}, {"CoinBonus", Kind::Int}, {"HasFog", Kind::Bool}, {"Name", Kind::String}}},
        {TableDataSheet::Achievement,
         {{"Entry", Kind::Int}, {"Id", Kind::String}, {"Icon", Kind::String}, {"Name", Kind::String},
          {"Description", Kind::String}, {"MaxValue", Kind::Int}, {"Param0", Kind::Int}, {"Param1", Kind::Int},
          {"Param2", Kind::Int}, {"Param3", Kind::Int}, {"Reward", Kind::Int}}},
        {TableDataSheet::Assistant, {{"Entry", Kind::Int}, {"Name", Kind::String}, {"Description", Kind::String}}},
    };
    return layouts;
}

// Compares whole names, case included. Null means the sheet is unknown, which both directions
// treat as an error.
const SheetLayout* FindLayout(const std::string& sheet) {
    for (const SheetLayout& layout : Layouts()) {
        if (sheet == layout.sheet) return &layout;
    }
    return nullptr;
}

// Returns false so that a check can set the message and leave in one statement. A caller that
// passed no error string just gets the false.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

// A null pointer means the field was left out and gets the default of its kind. An explicit JSON
// null arrives as a real value and fails the type check instead. The comma in the returns sets the
// fault text and then yields false, before anything of this field is written.
bool WriteValue(const Field& field, const json* value, ByteWriter& out, std::string& fault) {
    switch (field.kind) {
        case Kind::Int: {
            std::int64_t v = 0;
            if (value != nullptr) {
                if (!value->is_number_integer()) return fault = "is not an integer", false;
                v = value->get<std::int64_t>();
                // The JSON library keeps non-negative numbers as unsigned, and a very large one
                // would turn negative in the signed read above: 18446744073709551615 becomes -1
                // and would pass the range test below. So it is compared as unsigned first.
                if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
                    return fault = "is out of the 32-bit range", false;
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return fault = "is out of the 32-bit range", false;
            }
            out.WriteInt32(static_cast<std::int32_t>(v));
            return true;
        }
        case Kind::Bool:
            if (value != nullptr && !value->is_boolean()) return fault = "is not true or false", false;
            out.WriteBool(value != nullptr && value->get<bool>());
            return true;
        case Kind::String:
            if (value != nullptr && !value->is_string()) return fault = "is not a string", false;
            out.WriteString(value != nullptr ? value->get_ref<const std::string&>() : std::string());
            return true;
        case Kind::ByteArray: {
            Bytes bytes;
            if (value != nullptr) {
                if (!value->is_array()) return fault = "is not a list of bytes", false;
                for (const json& b : *value) {
                    if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
                        return fault = "holds a value that is not a byte (0 to 255)", false;
                    bytes.push_back(static_cast<std::uint8_t>(b.get<int>()));
                }
            }
            // The count goes first so the reader knows where the list ends: [255, 0] is stored as
            // the count 2 and then two bytes. A list left out is stored as the count 0.
            out.WriteInt32(static_cast<std::int32_t>(bytes.size()));
            out.WriteBytes(bytes);
            return true;
        }
    }
    return false;
}

// Strict UTF-8 (no overlong forms, no surrogates): the JSON form can only carry real text.
bool IsUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // Lead bytes C0 and C1 are refused because they could only start overlong forms of ASCII.
        // Each accepted lead gives n, the number of continuation bytes, and the top bits of the
        // code point.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // The lead and its n continuation bytes must all fit. With n = 2 and only two bytes left,
        // the text is cut short and fails.
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. E2 82 AC starts at 2, becomes 2 * 64 + 2 =
            // 130, then 130 * 64 + 44 = 8364, which is U+20AC.
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Two-byte forms need no check here, as their lead range already rules out overlong ones.
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += n + 1;
    }
    return true;
}

// The reverse of WriteValue. Bad data only marks the reader as failed and still returns some
// value, so the caller must test the reader before it keeps the row.
nlohmann::ordered_json ReadValue(const Field& field, ByteReader& in) {
    switch (field.kind) {
        case Kind::Int: return in.ReadInt32();
        case Kind::Bool: return in.ReadBool();
        case Kind::String: {
            std::string text = in.ReadString();
            // The JSON library throws by default when it writes out a string that is not UTF-8, so
            // such text has to be stopped here.
            if (!IsUtf8(text)) in.Fail();
            return text;
        }
        case Kind::ByteArray: {
            const std::int32_t n = in.ReadInt32();
            // Must come before the cast below, which would turn -1 into the largest possible size.
            if (n < 0) {
                in.Fail();
                return nlohmann::ordered_json::array();
            }
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (std::uint8_t b : in.ReadBytes(static_cast<std::size_t>(n))) list.push_back(b);
            return list;
        }
    }
    return nullptr;
}

std::optional<json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; a syntax error then gives a discarded value, tested
    // next.
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        Fail(error, file.string() + ": not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

bool CompileSheet(const json& sheet, ByteWriter& out, std::string* error) {
    if (!sheet.is_object() || !sheet.contains("sheet") || !sheet["sheet"].is_string())
        return Fail(error, "a sheet needs a \"sheet\" name");
    const std::string name = sheet["sheet"].get<std::string>();
    const SheetLayout* layout = FindLayout(name);
    if (layout == nullptr) return Fail(error, "'" + name + "' is not a sheet of the table file");
    // Unknown keys are errors so that a misspelt "rows" is reported instead of compiling to an
    // empty sheet.
    for (const auto& item : sheet.items()) {
        const std::string& key = item.key();
        if (key != "sheet" && key != "grouped" && key != "rows") return Fail(error, name + ": unknown key '" + key + "'");
    }
    const bool grouped = sheet.contains("grouped") && sheet["grouped"].is_boolean() && sheet["grouped"].get<bool>();
    if (sheet.contains("grouped") && !sheet["grouped"].is_boolean()) return Fail(error, name + ": \"grouped\" is not true or false");
    const json rows = sheet.contains("rows") ? sheet["rows"] : json::array();
    if (!rows.is_array()) return Fail(error, name + ": \"rows\" is not a list");

    // Rows collect in their own buffer and join `out` after the last one has passed, so a faulty
    // sheet leaves `out` as it was.
    ByteWriter body;
    const bool autoEntry = name == TableDataSheet::Localization;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        const std::string where = name + " row " + std::to_string(i + 1);
        if (!row.is_object()) return Fail(error, where + ": not an object");
        for (const auto& item : row.items()) {
            const std::string& key = item.key();
            const bool known = std::any_of(layout->fields.begin(), layout->fields.end(),
                                           [&](const Field& f) { return key == f.name; });
            if (!known) return Fail(error, where + ": unknown field '" + key + "'");
        }
        // Without this check a missing Entry would quietly be written as 0, like other fields left
        // out.
        if (!row.contains("Entry") && !autoEntry) return Fail(error, where + ": no Entry");
        for (const Field& field : layout->fields) {
            const json* value = row.contains(field.name) ? &row[field.name] : nullptr;
            // Declared outside the branch because `value` may point to it until WriteValue has
            // run. The third row (i = 2) without an Entry gets 3, whether or not the rows before
            // it carry their own.
            json position;
            if (value == nullptr && autoEntry && std::string(field.name) == "Entry") {
                position = static_cast<std::int64_t>(i + 1);
                value = &position;
            }
            std::string fault;
            if (!WriteValue(field, value, body, fault)) return Fail(error, where + ": " + field.name + " " + fault);
        }
    }
    out.WriteString(name);
    out.WriteBool(grouped);
    out.WriteInt32(static_cast<std::int32_t>(rows.size()));
    out.WriteBytes(body.Data());
    return true;
}

std::optional<Bytes> CompilePath(const std::filesystem::path& path, std::string* error,
                                 const std::vector<std::filesystem::path>& replacements) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A path that does not exist is no directory either, so it is taken as a file and ReadJsonFile
    // reports it.
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the same folder give its sheets in the
        // same order each time.
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            Fail(error, path.string() + ": no sheet files (*.json)");
            return std::nullopt;
        }
    } else {
        files.push_back(path);
    }
    for (const auto& replacement : replacements) {
        // Matching is by file name alone, and comes after the sort: a replacement takes the slot
        // of its namesake, and one without a namesake goes to the end, in the order given.
        auto same = std::find_if(files.begin(), files.end(),
                                 [&](const std::filesystem::path& f) { return f.filename() == replacement.filename(); });
        if (same != files.end()) *same = replacement;
        else files.push_back(replacement);
    }
    ByteWriter out;
    for (const auto& file : files) {
        std::optional<json> parsed = ReadJsonFile(file, error);
        if (!parsed) return std::nullopt;
        std::vector<json> sheets;
        if (parsed->is_object() && parsed->contains("sheets")) {
            if (!(*parsed)["sheets"].is_array()) {
                Fail(error, file.string() + ": \"sheets\" is not a list");
                return std::nullopt;
            }
            for (const json& s : (*parsed)["sheets"]) sheets.push_back(s);
        } else {
            sheets.push_back(*parsed);
        }
        for (const json& s : sheets) {
            // A local string, because `error` may be null and the file name has to go in front of
            // the message.
            std::string fault;
            if (!CompileSheet(s, out, &fault)) {
                Fail(error, file.string() + ": " + fault);
                return std::nullopt;
            }
        }
    }
    return out.Take();
}

std::optional<nlohmann::ordered_json> Decompile(const Bytes& bytes, std::string* error) {
    using ojson = nlohmann::ordered_json;
    ByteReader in(bytes);
    ojson sheets = ojson::array();
    while (!in.AtEnd()) {
        // Noted before the head is read, so the message points to the start of the damaged sheet
        // and not to where reading stopped.
        const std::size_t at = in.Position();
        const std::string name = in.ReadString();
        const bool grouped = in.ReadBool();
        const std::int32_t count = in.ReadInt32();
        const SheetLayout* layout = FindLayout(name);
        // An unknown sheet cannot be skipped, since the file stores no sheet length and the row
        // size follows from the layout alone.
        if (!in.Ok() || count < 0 || layout == nullptr) {
            Fail(error, "byte " + std::to_string(at) + ": not a sheet head" + (in.Ok() && !layout ? " ('" + name + "')" : ""));
            return std::nullopt;
        }
        ojson rows = ojson::array();
        for (std::int32_t i = 0; i < count; ++i) {
            ojson row = ojson::object();
            for (const Field& field : layout->fields) row[field.name] = ReadValue(field, in);
            // Tested after each row, so a damaged count that is far too large stops at the first
            // row that runs out of bytes.
            if (!in.Ok()) {
                Fail(error, name + ": row " + std::to_string(i + 1) + " ends early or holds text that is not UTF-8");
                return std::nullopt;
            }
            rows.push_back(std::move(row));
        }
        ojson sheet = ojson::object();
        sheet["sheet"] = name;
        sheet["grouped"] = grouped;
        sheet["rows"] = std::move(rows);
        sheets.push_back(std::move(sheet));
    }
    ojson file = ojson::object();
    file["sheets"] = std::move(sheets);
    return file;
}

}  // namespace hex::TableSource
