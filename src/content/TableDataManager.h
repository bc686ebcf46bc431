#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "content/ITableData.h"

namespace hex {

enum class kLanguage : int { English = 0, Deutsch = 1, French = 2, Japanese = 3, Simplified = 4, Traditional = 5, Count = 6 };

namespace TableDataSheet {
inline constexpr const char* Localization = "LocalizationTableData";
inline constexpr const char* TileStyle = "TileStyleTableData";
inline constexpr const char* GateMap = "GateMapTableData";
inline constexpr const char* LadderMap = "LadderMapTableData";
inline constexpr const char* MapSize = "MapSizeTableData";
inline constexpr const char* GameGrade = "GameGradeTableData";
inline constexpr const char* Achievement = "AchievementTableData";
inline constexpr const char* Assistant = "AssistantTableData";
}  // namespace TableDataSheet

class LocalizationTableData;

// All game content that is not code, parsed once from AllTables.bytes at start-up and
// read-only afterwards.
class TableDataManager {
public:
    using Table = std::map<int, std::shared_ptr<ITableData>>;
    using ArrayTable = std::map<int, std::vector<std::shared_ptr<ITableData>>>;

    // Replaces every table with the file's content. A damaged file is logged; the sheets read
    // before the damage stay loaded. Returns false when something could not be read.
    static bool Parse(const Bytes& bytes);
    static const Table* GetRawDataTable(const std::string& key);
    static const ArrayTable* GetRawDataArrayTable(const std::string& key);

    // One row of a plain sheet, cast to its type; nullptr when the sheet or the entry is missing.
    template <typename T>
    static const T* Get(const std::string& sheet, int entry) {
        const Table* table = GetRawDataTable(sheet);
        if (table == nullptr) return nullptr;
        auto it = table->find(entry);
        return it == table->end() ? nullptr : dynamic_cast<const T*>(it->second.get());
    }

    // Adds or replaces one row of a plain sheet, for rows built in code (a built-in table when
    // no table file is loaded, tests).
    static void AddRow(const std::string& sheet, std::shared_ptr<ITableData> row);

    static std::string GetText(const std::string& key);
    static std::string GetText(const std::string& key, kLanguage language);
    static void ParseLocalization(const LocalizationTableData& row);
    // Every text key loaded, in key order (content checks, tools).
    static std::vector<std::string> TextKeys();

    static kLanguage Language();
    static void SetLanguage(kLanguage language);

    // Empties every table and returns to English (tests).
    static void Reset();
};

}  // namespace hex
