/*
 * Reads the table file into TableDataManager, builds such a file from its source, and finds its
 * usual place on disk. Building loads the compiled bytes once as a trial, which replaces and then
 * empties the shared tables, so load the tables again afterwards if the same process needs them.
 */
#include "content/TableFile.h"

#include <cstdio>
#include <fstream>

#include "base/Log.h"
#include "content/TableDataManager.h"
#include "content/TableSource.h"

namespace hex {

bool LoadTablesFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& message) {
        Log::Error("LoadTablesFile: " + message);
        if (error != nullptr) *error = message;
        return false;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // Checked before size is used, since file_size gives no usable value on an error. Tables
    // already loaded stay untouched up to this point.
    if (ec || !in) return fail("cannot read the table file " + file.string());
    Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return fail("cannot read the table file " + file.string());
    if (!TableDataManager::Parse(bytes)) return fail(file.string() + " is damaged (see the log)");
    return true;
}

bool BuildTablesFile(const std::filesystem::path& source, const std::filesystem::path& out, std::string* error,
                     const std::vector<std::filesystem::path>& replacements) {
    auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    std::string why;
    const std::optional<Bytes> bytes = TableSource::CompilePath(source, &why, replacements);
    if (!bytes) return fail(why);
    std::string log;
    // Collects all messages of the trial load, because a repeated text key is only a warning and
    // does not make Parse fail.
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) {
        if (!log.empty()) log += "; ";
        log += text;
    });
    const bool parsed = TableDataManager::Parse(*bytes);
    // The sink refers to the local log string, so the former one must be back before this function
    // returns.
    Log::SetSink(previous);
    TableDataManager::Reset();
    if (!parsed || !log.empty()) return fail("the tables do not load cleanly: " + log);
    const std::string target = out.string();
    const std::string partial = target + ".partial";
    {
        // The inner block closes the stream before the rename, and the target keeps its old
        // content until then.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!file) return fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) return fail("cannot write " + target);
    return true;
}

std::filesystem::path DefaultTablesFile(const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> candidates;
    std::filesystem::path dir = executableDir;
    // From /opt/app/bin this tries that folder, /opt/app, /opt and /, then /opt/app/share.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        candidates.push_back(dir / "content" / "AllTables.bytes");
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    candidates.push_back(executableDir.parent_path() / "share" / "hexpanse" / "AllTables.bytes");
    std::error_code ec;
    for (const auto& c : candidates) {
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    // With no file found, the first candidate still gives the caller a path to report.
    return candidates.front();
}

}  // namespace hex
