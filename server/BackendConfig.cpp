/*
 * Turns the backend's JSON settings into a BackendConfig and its title files into Title records
 * keyed by titleId. ParseBackendConfig lays the section over the values the config already holds;
 * LoadTitles then reads the title files it names, or those of the default directory when it names
 * none. Both parsers catch JSON exceptions and report them as false with a text in `error`, and
 * what they had filled in by then stays in the output.
 */
#include "BackendConfig.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ConfigRange.h"

#include "content/TableFile.h"
#include "store/Executable.h"

namespace hex::backend {

namespace {

// An absent key leaves `value` as it was, which is how defaults survive. A present key of the
// wrong type, null included, makes get throw, so calls belong inside a try block.
template <typename T>
void Read(const nlohmann::json& j, const char* key, T& value) {
    if (j.contains(key)) value = j.at(key).get<T>();
}

}  // namespace

// `section` must point to a nlohmann::json: the cast is unchecked, and the void pointer only keeps
// that type out of the header.
bool ParseBackendConfig(const void* section, const std::filesystem::path& base, BackendConfig& c,
                        std::string& error) {
    const auto& b = *static_cast<const nlohmann::json*>(section);
    try {
        Read(b, "host", c.host);
        Read(b, "port", c.port);
        Read(b, "db", c.db);
        Read(b, "threads", c.threads);
        Read(b, "workers", c.workers);
        Read(b, "tables", c.tables);
        // An empty path has to stay empty, because it selects the default tables; joined to `base`
        // it would name a directory. With base /etc/hex, "t/a.bytes" becomes /etc/hex/t/a.bytes.
        if (!c.tables.empty() && std::filesystem::path(c.tables).is_relative()) c.tables = (base / c.tables).string();
        if (b.contains("titles")) {
            // A given list replaces the earlier one. An empty list therefore leads LoadTitles back
            // to the shipped titles.
            c.titleFiles.clear();
            for (const auto& t : b.at("titles")) {
                std::filesystem::path p = t.get<std::string>();
                c.titleFiles.push_back(p.is_relative() ? base / p : p);
            }
        }
        if (b.contains("limits")) {
            const auto& l = b.at("limits");
            BackendLimits& x = c.limits;
            Read(l, "maxBody", x.maxBody);
            Read(l, "maxDepth", x.maxDepth);
            Read(l, "loginPerMinute", x.loginPerMinute);
            Read(l, "requestsPerSecond", x.requestsPerSecond);
            Read(l, "idleTimeoutMs", x.idleTimeoutMs);
            Read(l, "maxConnections", x.maxConnections);
            Read(l, "maxKeysPerPlayer", x.maxKeysPerPlayer);
            Read(l, "maxValueLength", x.maxValueLength);
            Read(l, "tokenHours", x.tokenHours);
        }
    } catch (const std::exception& e) {
        error = std::string("backend: ") + e.what();
        return false;
    }
    if (!server::InRange(c.port, 0, 65535, "backend.port", error)) return false;
    if (!server::InRange(c.threads, 1, 256, "backend.threads", error)) return false;
    if (!server::InRange(c.workers, 1, 64, "backend.workers", error)) return false;
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // the prefix is not looked at here.
    if (c.db.rfind("sqlite:", 0) != 0 && c.db.rfind("postgresql://", 0) != 0) {
        error = "backend.db must be sqlite:PATH or postgresql://...";
        return false;
    }
    return true;
}

// "titleId" and "statistics" are required, since at() throws without them; "titleData" and
// "achievements" may be missing.
bool LoadTitle(const std::filesystem::path& file, Title& title, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        title.titleId = j.at("titleId").get<std::string>();
        if (title.titleId.empty()) throw std::runtime_error("titleId is empty");
        if (j.contains("titleData")) {
            // Strings are taken as they are because dump() would add quotes: "abc" stays abc,
            // while the number 5 becomes the text 5.
            for (const auto& [k, v] : j.at("titleData").items()) title.titleData[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
        for (const auto& [name, s] : j.at("statistics").items()) {
            StatisticDef d;
            // A statistic that names neither setting keeps the highest value and never resets. Any
            // other spelling refuses the whole file.
            const std::string agg = s.value("aggregation", "max");
            const std::string reset = s.value("reset", "never");
            if (agg == "max") d.aggregation = Aggregation::Max;
            else if (agg == "last") d.aggregation = Aggregation::Last;
            else if (agg == "sum") d.aggregation = Aggregation::Sum;
            else throw std::runtime_error("statistic " + name + ": aggregation must be max, last or sum");
            if (reset == "never") d.reset = Reset::Never;
            else if (reset == "daily") d.reset = Reset::Daily;
            else if (reset == "weekly") d.reset = Reset::Weekly;
            else if (reset == "monthly") d.reset = Reset::Monthly;
            else throw std::runtime_error("statistic " + name + ": reset must be never, daily, weekly or monthly");
            title.statistics[name] = d;
        }
        if (j.contains("achievements")) title.achievements = j.at("achievements").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

std::filesystem::path DefaultTitlesDir() {
    // Installed: beside the program's share folder; in a build tree: the sources'.
    const std::filesystem::path installed = ExecutableDir().parent_path() / "share" / "hexpanse-server" / "titles";
    // With an error_code the check gives false for a missing or unreadable path instead of
    // throwing, so the fallback is reached.
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return HEXPANSE_TITLES_DIR;
}

std::filesystem::path DefaultServerTables() {
    const std::filesystem::path installed = ExecutableDir().parent_path() / "share" / "hexpanse-server" / "AllTables.bytes";
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed, ec)) return installed;
    return DefaultTablesFile(ExecutableDir());
}

// Gives the same words LoadTitle accepts, so the two must change together. The last return serves
// only values outside the enum.
const char* AggregationName(Aggregation a) {
    switch (a) {
        case Aggregation::Max: return "max";
        case Aggregation::Last: return "last";
        case Aggregation::Sum: return "sum";
    }
    return "max";
}

const char* ResetName(Reset r) {
    switch (r) {
        case Reset::Never: return "never";
        case Reset::Daily: return "daily";
        case Reset::Weekly: return "weekly";
        case Reset::Monthly: return "monthly";
    }
    return "never";
}

}  // namespace hex::backend

namespace hex::backend {

bool LoadTitles(const BackendConfig& config, std::map<std::string, Title>& titles, std::string& error) {
    std::vector<std::filesystem::path> files = config.titleFiles;
    if (files.empty()) {
        std::error_code ec;
        // A directory that cannot be opened yields no entries here, and the empty map is then
        // reported below.
        for (const auto& e : std::filesystem::directory_iterator(DefaultTitlesDir(), ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified, and a later file replaces an earlier one with the same
        // titleId. Sorting makes the winner predictable: b.json beats a.json.
        std::sort(files.begin(), files.end());
    }
    for (const auto& f : files) {
        Title t;
        if (!LoadTitle(f, t, error)) return false;
        // std::move is only a cast, so the key is still read from an intact `t` before the
        // assignment empties it.
        titles[t.titleId] = std::move(t);
    }
    if (titles.empty()) {
        error = "backend: no title is configured";
        return false;
    }
    return true;
}

}  // namespace hex::backend
