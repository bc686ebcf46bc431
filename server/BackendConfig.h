#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hex::backend {

enum class Aggregation { Max, Last, Sum };
enum class Reset { Never, Daily, Weekly, Monthly };

struct StatisticDef {
    Aggregation aggregation = Aggregation::Max;
    Reset reset = Reset::Never;
};

// One game's account at the service: its title data, statistics and achievement ids.
struct Title {
    std::string titleId;
    std::map<std::string, std::string> titleData;  // values as text, numbers written out
    std::map<std::string, StatisticDef> statistics;
    std::vector<std::string> achievements;
};

struct BackendLimits {
    std::size_t maxBody = 64 * 1024;
    int maxDepth = 16;
    double loginPerMinute = 30;      // per address
    double requestsPerSecond = 20;   // per address and per player
    int idleTimeoutMs = 15000;
    int maxConnections = 2000;
    int maxKeysPerPlayer = 32;
    std::size_t maxValueLength = 8999;  // characters of one player data value
    int tokenHours = 24;
};

struct BackendConfig {
    std::string host = "127.0.0.1";
    int port = 8790;
    std::string db = "sqlite:hexpanse-backend.sqlite";
    int threads = 2;
    int workers = 2;  // replays of uploaded records, beside the I/O threads
    std::vector<std::filesystem::path> titleFiles;  // empty: the shipped titles
    std::string tables;  // the game's AllTables.bytes for replays; empty: the build's or the installed one
    BackendLimits limits;
};

// Reads the "backend" section (`base` resolves relative title paths); false with `error` set.
bool ParseBackendConfig(const void* jsonSection, const std::filesystem::path& base, BackendConfig& config,
                        std::string& error);
// Reads a title file; false with `error` set.
bool LoadTitle(const std::filesystem::path& file, Title& title, std::string& error);
// The titles shipped with the server (the installed ones, else the sources').
std::filesystem::path DefaultTitlesDir();
// The content tables records are replayed on when the config names none: the server's own
// installed copy, else the game's (installed or built).
std::filesystem::path DefaultServerTables();

const char* AggregationName(Aggregation a);
const char* ResetName(Reset r);

}  // namespace hex::backend

namespace hex::backend {
// The titles the config names, or every *.json of the shipped titles; false with `error` set.
bool LoadTitles(const BackendConfig& config, std::map<std::string, Title>& titles, std::string& error);
}  // namespace hex::backend
