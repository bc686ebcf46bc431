#pragma once
#include <string>

namespace hex::net {

// Where the room service is: a ws:// address and the region to use first. The game's
// configuration file provides it; HEXPANSE_ROOMS_URL overrides the address.
struct RoomsAddress {
    std::string url;
    std::string region;

    bool Configured() const { return !url.empty(); }
    // `configured` with the environment's override applied.
    static RoomsAddress WithEnvironment(RoomsAddress configured);
};

struct WsEndpoint {
    std::string host, port, path;
};
// Splits "ws://host[:port][/path]"; false for anything else (wss:// is not spoken yet).
bool ParseWsUrl(const std::string& url, WsEndpoint& out);

}  // namespace hex::net
