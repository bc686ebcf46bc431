/*
 * Turns a folder of gate sources into one sheet file on disk. BuildSheetFile drives the steps:
 * ReadFolder loads and parses the sources, ReadContext compiles the tables to learn which grades
 * and styles exist, Check tests the gates against them, and Sheet gives the text to write. A step
 * that fails ends the run with its message before the output is touched. ReadContext uses the
 * shared TableDataManager and log sink and resets the manager at the end, so tables loaded before
 * the call do not survive it.
 */
#include "battle/GateSheetFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "content/TableSource.h"

namespace hex::GateSources {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

bool ReadFolder(const fs::path& dir, std::vector<GateSource>& out, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail(error, dir.string() + " is not a folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".gate") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the gate order and the first reported
    // fault the same from run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) return Fail(error, dir.string() + ": no gate sources (*.gate)");
    // Cleared only once sources are found; if a later file fails, out holds the gates parsed
    // before it.
    out.clear();
    for (const fs::path& file : files) {
        std::string text;
        if (!ReadText(file, text)) return Fail(error, "cannot read " + file.string());
        std::optional<GateSource> g = Parse(text, file.string(), error);
        if (!g) return false;
        out.push_back(std::move(*g));
    }
    return true;
}

bool ReadContext(const fs::path& tablesDir, GateCheckContext& out, std::string* error) {
    std::string why;
    const std::optional<Bytes> bytes = TableSource::CompilePath(tablesDir, &why);
    if (!bytes) return Fail(error, why);
    std::string log;
    // Gathers what is logged during Parse for the error message. The sink holds a reference to the
    // local log, so the previous sink must be back before this function returns.
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { log += std::string(text) + "; "; });
    const bool parsed = TableDataManager::Parse(*bytes);
    Log::SetSink(previous);
    if (!parsed) {
        TableDataManager::Reset();
        return Fail(error, "the tables do not load: " + log);
    }
    out = GateCheckContext{};
    out.Known = true;
    if (const auto* grades = TableDataManager::GetRawDataTable(TableDataSheet::GameGrade))
        for (const auto& [entry, _] : *grades) out.Grades.insert(entry);
    if (const auto* styles = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle)) {
        for (const auto& [entry, row] : *styles) {
            out.Styles.insert(entry);
            // A row of another type still counts as a known style, just not as a base style.
            const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
            if (style != nullptr && style->Base()) ++out.BaseStyles;
        }
    }
    // The numbers were copied into out, so the tables can be dropped here.
    TableDataManager::Reset();
    return true;
}

bool BuildSheetFile(const fs::path& dir, const fs::path& tablesDir, const fs::path& out, std::string* error) {
    std::vector<GateSource> gates;
    if (!ReadFolder(dir, gates, error)) return false;
    GateCheckContext context;
    if (!tablesDir.empty() && !ReadContext(tablesDir, context, error)) return false;
    if (!Check(gates, context, error)) return false;
    const std::string sheet = Sheet(gates);
    std::string old;
    std::error_code ec;
    // The same sheet again is left as it is: the table file need not be made again.
    if (fs::exists(out, ec) && ReadText(out, old) && old == sheet) return true;
    const std::string target = out.string();
    const std::string partial = target + ".partial";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << sheet;
        if (!file) return Fail(error, "cannot write " + partial);
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) return Fail(error, "cannot write " + target);
    return true;
}

}  // namespace hex::GateSources
