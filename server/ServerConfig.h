#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "BackendConfig.h"

namespace hex::rooms {

// Limits of the room service; every one can be set in the config file.
struct Limits {
    std::size_t maxFrame = 16 * 1024;        // bytes of one message
    double messagesPerSecond = 50;           // steady rate per connection
    double messageBurst = 200;               // bucket size
    int roomsPerMinute = 10;                 // rooms one connection may create in a minute
    std::size_t maxQueue = 1024 * 1024;      // bytes waiting to go out to one connection
    int helloTimeoutMs = 5000;               // a new connection must say Hello within this
    int silenceTimeoutMs = 20000;            // and then never be quiet longer than this
    int maxConnections = 10000;
    int maxRooms = 5000;                     // per region
};

struct RoomsConfig {
    std::string host = "127.0.0.1";
    int port = 7350;
    std::vector<std::string> regions = {"eu", "us", "asia"};
    int threads = 2;
    // A member of a locked room whose link drops may come back within this; 0: it leaves at once.
    int rejoinGraceSeconds = 60;
    // A locked room's log grows with its battle; past this many bytes rejoining is off for it.
    std::size_t rejoinLogBytes = 512 * 1024;
    Limits limits;
};

struct ServerConfig {
    bool rooms = true;    // the room service is named (or no config file at all)
    bool backend = true;  // the backend service is named (or no config file at all)
    RoomsConfig roomsConfig;
    backend::BackendConfig backendConfig;
};

// Reads the JSON config file; false with `error` set when it cannot be read or a value is wrong.
bool LoadServerConfig(const std::filesystem::path& file, ServerConfig& config, std::string& error);

}  // namespace hex::rooms
