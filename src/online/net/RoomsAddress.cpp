/*
 * Settles which room server address to use and splits it into the host, port and path strings a
 * connection needs.
 */
#include "online/net/RoomsAddress.h"

#include <cstdlib>

namespace hex::net {

RoomsAddress RoomsAddress::WithEnvironment(RoomsAddress configured) {
    // A variable that is set but empty is ignored, so it cannot blank the configured address.
    if (const char* env = std::getenv("HEXPANSE_ROOMS_URL"); env && *env) configured.url = env;
    return configured;
}

bool ParseWsUrl(const std::string& url, WsEndpoint& out) {
    const std::string scheme = "ws://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string hostPort = rest.substr(0, slash);
    if (hostPort.empty()) return false;
    std::size_t colon = hostPort.rfind(':');
    if (!hostPort.empty() && hostPort.front() == '[') {
        // [v6]:port
        const std::size_t close = hostPort.find(']');
        if (close == std::string::npos) return false;
        out.host = hostPort.substr(1, close - 1);
        // Searching from the bracket skips the colons inside the address: "[::1]:8080/x" gives
        // host "::1", port "8080" and path "/x".
        colon = hostPort.find(':', close);
    } else {
        out.host = hostPort.substr(0, colon);
    }
    out.port = colon == std::string::npos ? "80" : hostPort.substr(colon + 1);
    if (out.host.empty() || out.port.empty()) return false;
    // stoul would accept a leading sign and stop silently at trailing letters, so "+80" and "80x"
    // are refused here.
    for (char c : out.port)
        if (c < '0' || c > '9') return false;
    return std::stoul(out.port) <= 65535 && out.port.size() <= 5;
}

}  // namespace hex::net
