/*
 * Appends each event as one JSON line, first moving the file aside when the line would not fit.
 * The file is opened and closed within each Send, so no handle is kept between events, and
 * failures end in a log warning instead of reaching the caller.
 */
#include "store/AnalyticsFile.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace hex {
namespace {

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path folder, std::uintmax_t rotateBytes)
    : _path(std::move(folder) / FILE_NAME), _rotateBytes(rotateBytes) {}

std::filesystem::path AnalyticsFile::RotatedPath() const {
    std::filesystem::path rotated = _path;
    rotated += ".1";
    return rotated;
}

void AnalyticsFile::Send(const std::string& event, const Fields& fields) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line["time"] = UtcNow();
    for (const auto& [name, value] : fields) line[name] = value;
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // where dump would otherwise throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
    const std::uintmax_t size = std::filesystem::exists(_path, ec) ? std::filesystem::file_size(_path, ec) : 0;
    // With a limit of 100, 90 + 10 bytes stay and 90 + 11 rotate. An empty file never rotates, so
    // an oversized line is still written.
    if (!ec && size > 0 && size + text.size() > _rotateBytes) {
        std::filesystem::rename(_path, RotatedPath(), ec);
        if (ec) Log::Warning("Analytics: cannot rotate " + _path.string() + ": " + ec.message());
    }
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (!out) Log::Warning("Analytics: cannot write " + _path.string() + "; event " + event + " dropped");
}

}  // namespace hex
