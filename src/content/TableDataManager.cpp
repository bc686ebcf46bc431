/*
 * Parses the content bytes into one shared set of tables and answers lookups from it. Parse
 * empties the tables and calls ParseSheet until the bytes run out; each sheet names its row type,
 * and its rows go to the plain tables, the grouped tables or the text map. GetText then picks a
 * string by key and language. Pointers handed out by the table getters lead into this shared
 * state, so do not keep them across Parse or Reset.
 */
#include "content/TableDataManager.h"

#include <array>
#include <functional>

#include "base/Log.h"
#include "content/TableData.h"

namespace hex {
namespace {

// Plain sheets map an entry to one row, grouped sheets map it to a list of rows. Each text key
// holds an array indexed by the value of kLanguage.
struct State {
    std::map<std::string, TableDataManager::Table> raw;
    std::map<std::string, TableDataManager::ArrayTable> rawArray;
    std::map<std::string, std::array<std::string, static_cast<std::size_t>(kLanguage::Count)>> language;
    kLanguage current = kLanguage::English;
};

// Built on first use, so it also works when called while other static objects are being set up.
State& S() {
    static State state;
    return state;
}

// Gives an empty row of the type that belongs to the sheet name, or nullptr for an unknown name. A
// new row type must be entered here, or Parse stops at its sheet.
std::shared_ptr<ITableData> MakeRow(const std::string& sheet) {
    static const std::map<std::string, std::function<std::shared_ptr<ITableData>()>> makers = {
        {TableDataSheet::Localization, [] { return std::make_shared<LocalizationTableData>(); }},
        {TableDataSheet::TileStyle, [] { return std::make_shared<TileStyleTableData>(); }},
        {TableDataSheet::GateMap, [] { return std::make_shared<GateMapTableData>(); }},
        {TableDataSheet::LadderMap, [] { return std::make_shared<LadderMapTableData>(); }},
        {TableDataSheet::MapSize, [] { return std::make_shared<MapSizeTableData>(); }},
        {TableDataSheet::GameGrade, [] { return std::make_shared<GameGradeTableData>(); }},
        {TableDataSheet::Achievement, [] { return std::make_shared<AchievementTableData>(); }},
        {TableDataSheet::Assistant, [] { return std::make_shared<AssistantTableData>(); }},
    };
    auto it = makers.find(sheet);
    return it == makers.end() ? nullptr : it->second();
}

// Reads one sheet; a message describes the first fault.
bool ParseSheet(ByteReader& reader, std::string& fault) {
    const std::string name = reader.ReadString();
    const bool grouped = reader.ReadBool();
    const std::int32_t count = reader.ReadInt32();
    if (!reader.Ok()) {
        fault = "the data ends inside a sheet head";
        return false;
    }
    if (count < 0) {
        fault = "sheet '" + name + "' has a negative row count";
        return false;
    }
    // The row made here is thrown away; it only tests the name. The loop below can then use
    // MakeRow without a null check.
    if (!MakeRow(name)) {
        fault = "'" + name + "' is not a row type";
        return false;
    }
    // A sheet that is present is a table even without rows; only a missing sheet gives none.
    if (grouped) {
        S().rawArray[name];
    } else if (name != TableDataSheet::Localization) {
        S().raw[name];
    }
    std::vector<std::shared_ptr<ITableData>> group;
    // Stores the open group under the entry of its first row. Before the first group nothing is
    // open, which counts as success.
    auto closeGroup = [&]() -> bool {
        if (group.empty()) return true;
        auto& table = S().rawArray[name];
        const int entry = group.front()->GetEntry();
        if (table.count(entry) != 0) {
            fault = "sheet '" + name + "' repeats entry " + std::to_string(entry);
            return false;
        }
        table[entry] = std::move(group);
        // A moved-from vector has no guaranteed content, so it is emptied before the next group
        // uses it.
        group.clear();
        return true;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        std::shared_ptr<ITableData> row = MakeRow(name);
        if (!row->Load(reader)) {
            fault = "the data ends inside row " + std::to_string(i) + " of sheet '" + name + "'";
            return false;
        }
        if (grouped) {
            // Entries 5, 0, 0, 7, 0 give two groups: three rows under 5 and two under 7. The 7
            // closes the first group before its own row is added.
            if (row->GetEntry() > 0 && !closeGroup()) return false;
            group.push_back(std::move(row));
        } else if (name == TableDataSheet::Localization) {
            TableDataManager::ParseLocalization(static_cast<const LocalizationTableData&>(*row));
        } else {
            auto& table = S().raw[name];
            const int entry = row->GetEntry();
            if (table.count(entry) != 0) {
                fault = "sheet '" + name + "' repeats entry " + std::to_string(entry);
                return false;
            }
            table[entry] = std::move(row);
        }
    }
    // No further positive entry follows the last group, so it has to be closed here.
    return !grouped || closeGroup();
}

}  // namespace

// Keeps the current language. After a fault, rows already stored from the faulty sheet remain too,
// but a group still open is lost.
bool TableDataManager::Parse(const Bytes& bytes) {
    S().raw.clear();
    S().rawArray.clear();
    S().language.clear();
    ByteReader reader(bytes);
    while (!reader.AtEnd()) {
        std::string fault;
        if (!ParseSheet(reader, fault)) {
            Log::Error("TableDataManager.Parse: " + fault + " (at byte " + std::to_string(reader.Position()) +
                       "); the sheets read so far stay loaded");
            return false;
        }
    }
    return true;
}

const TableDataManager::Table* TableDataManager::GetRawDataTable(const std::string& key) {
    auto it = S().raw.find(key);
    return it == S().raw.end() ? nullptr : &it->second;
}

// Replaces an existing entry silently, where ParseSheet treats a repeat as a fault. A null row is
// ignored.
void TableDataManager::AddRow(const std::string& sheet, std::shared_ptr<ITableData> row) {
    if (!row) return;
    const int entry = row->GetEntry();
    S().raw[sheet][entry] = std::move(row);
}

const TableDataManager::ArrayTable* TableDataManager::GetRawDataArrayTable(const std::string& key) {
    auto it = S().rawArray.find(key);
    return it == S().rawArray.end() ? nullptr : &it->second;
}

std::string TableDataManager::GetText(const std::string& key) { return GetText(key, S().current); }

std::string TableDataManager::GetText(const std::string& key, kLanguage language) {
    auto it = S().language.find(key);
    const int index = static_cast<int>(language);
    // An unknown key and a language outside 0 to 5 both give an empty string; Count itself is 6
    // and is refused.
    if (it == S().language.end() || index < 0 || index >= static_cast<int>(kLanguage::Count)) return {};
    return it->second[static_cast<std::size_t>(index)];
}

void TableDataManager::ParseLocalization(const LocalizationTableData& row) {
    // A repeated key only causes a warning, so Parse can still return true. BuildTablesFile
    // catches that message and refuses the tables.
    if (S().language.count(row.Key()) != 0) {
        Log::Warning("TableDataManager: text key '" + row.Key() + "' appears twice; the later row is skipped");
        return;
    }
    // Must follow the order of kLanguage, since GetText uses its value as the index: Japanese is 3
    // and stands fourth.
    S().language[row.Key()] = {row.English(), row.Deutsch(), row.French(), row.Japanese(), row.Simplified(), row.Traditional()};
}

std::vector<std::string> TableDataManager::TextKeys() {
    std::vector<std::string> keys;
    keys.reserve(S().language.size());
    for (const auto& entry : S().language) keys.push_back(entry.first);
    return keys;
}

kLanguage TableDataManager::Language() { return S().current; }
void TableDataManager::SetLanguage(kLanguage language) { S().current = language; }

void TableDataManager::Reset() {
    S() = State();
}

}  // namespace hex
