/*
 * Reads the JSON config file into the caller's config in one pass. The presence of the two
 * top-level sections decides which services run; the backend section is handed to its own parser
 * first, then the room settings are read over the defaults already in the structure. Range checks
 * come last, and a failure leaves a message in the error string. Fields are written as they are
 * read, so after a false return the config may be partly filled.
 */
#include "ServerConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "ConfigRange.h"

namespace hex::rooms {

bool LoadServerConfig(const std::filesystem::path& file, ServerConfig& config, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        // Presence alone switches a service on, replacing the default of true: a file holding just
        // {} turns both off and still loads.
        config.rooms = j.contains("rooms");
        config.backend = j.contains("backend");
        if (config.backend &&
            !backend::ParseBackendConfig(&j.at("backend"), file.parent_path(), config.backendConfig, error))
            return false;
        if (!config.rooms) return true;
        const auto& r = j.at("rooms");
        RoomsConfig& c = config.roomsConfig;
        // Each current value doubles as the fallback, so an absent key keeps its default, while a
        // value of an unconvertible type throws into the catch below.
        c.host = r.value("host", c.host);
        c.port = r.value("port", c.port);
        c.regions = r.value("regions", c.regions);
        c.threads = r.value("threads", c.threads);
        c.rejoinGraceSeconds = r.value("rejoinGraceSeconds", c.rejoinGraceSeconds);
        c.rejoinLogBytes = r.value("rejoinLogBytes", c.rejoinLogBytes);
        if (r.contains("limits")) {
            const auto& l = r.at("limits");
            Limits& x = c.limits;
            x.maxFrame = l.value("maxFrame", x.maxFrame);
            x.messagesPerSecond = l.value("messagesPerSecond", x.messagesPerSecond);
            x.messageBurst = l.value("messageBurst", x.messageBurst);
            x.roomsPerMinute = l.value("roomsPerMinute", x.roomsPerMinute);
            x.maxQueue = l.value("maxQueue", x.maxQueue);
            x.helloTimeoutMs = l.value("helloTimeoutMs", x.helloTimeoutMs);
            x.silenceTimeoutMs = l.value("silenceTimeoutMs", x.silenceTimeoutMs);
            x.maxConnections = l.value("maxConnections", x.maxConnections);
            x.maxRooms = l.value("maxRooms", x.maxRooms);
        }
        if (!server::InRange(c.port, 0, 65535, "rooms.port", error)) return false;
        if (!server::InRange(c.threads, 1, 256, "rooms.threads", error)) return false;
        if (!server::InRange(c.rejoinGraceSeconds, 0, 3600, "rooms.rejoinGraceSeconds", error)) return false;
        if (c.regions.empty()) {
            error = "rooms.regions must name at least one region";
            return false;
        }
    } catch (const std::exception& e) {
        // Malformed JSON and wrongly typed values both end here, so the caller gets a message with
        // the file name instead of an exception.
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace hex::rooms
