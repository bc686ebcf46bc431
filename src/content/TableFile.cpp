#include "content/TableFile.h"

#include <fstream>

#include "base/Log.h"
#include "content/TableDataManager.h"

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
    if (ec || !in) return fail("cannot read the table file " + file.string());
    Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return fail("cannot read the table file " + file.string());
    if (!TableDataManager::Parse(bytes)) return fail(file.string() + " is damaged (see the log)");
    return true;
}

std::filesystem::path DefaultTablesFile(const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> candidates;
    std::filesystem::path dir = executableDir;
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
    return candidates.front();
}

}  // namespace hex
