// hexpanse-server: the services the game talks to. Today that is the room service.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "RoomServer.h"
#include "ServerConfig.h"
#include "base/Log.h"

namespace {

void PrintHelp() {
    std::cout << "hexpanse-server: the room service of Hexpanse.\n\n"
                 "Usage: hexpanse-server [--config FILE] [--rooms-port N]\n\n"
                 "  --config FILE    JSON settings; its \"rooms\" section starts the room service:\n"
                 "                   host, port, regions, threads, limits (see docs/room-protocol.md)\n"
                 "  --rooms-port N   the room service's port; 0 picks a free one\n\n"
                 "Prints \"rooms listening on PORT\" once it accepts connections; SIGTERM closes every\n"
                 "connection with \"ServerShutdown\" and exits 0.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::mutex logMutex;
    hex::Log::SetSink([&logMutex](hex::LogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "[%s] %.*s\n", hex::Log::LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    });

    hex::rooms::ServerConfig config;
    int port = -1;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        }
        if ((a == "--config" || a == "--rooms-port") && k + 1 < argc) {
            const std::string v = argv[++k];
            if (a == "--config") {
                std::string error;
                if (!hex::rooms::LoadServerConfig(v, config, error)) {
                    std::cerr << "hexpanse-server: " << error << "\n";
                    return 2;
                }
            } else {
                try {
                    std::size_t used = 0;
                    port = std::stoi(v, &used);
                    if (used != v.size() || port < 0 || port > 65535) throw std::out_of_range(v);
                } catch (const std::exception&) {
                    std::cerr << "hexpanse-server: --rooms-port wants 0..65535, not '" << v << "'\n";
                    return 2;
                }
            }
            continue;
        }
        std::cerr << "hexpanse-server: unknown argument '" << a << "' (see --help)\n";
        return 2;
    }
    if (!config.rooms) {
        std::cerr << "hexpanse-server: the config names no service this server offers\n";
        return 2;
    }
    if (port >= 0) config.roomsConfig.port = port;

    hex::rooms::Server server(config.roomsConfig);
    std::string error;
    if (!server.Listen(error)) {
        std::cerr << "hexpanse-server: " << error << "\n";
        return 1;
    }
    boost::asio::signal_set signals(server.Io(), SIGTERM, SIGINT);
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        if (ec) return;
        hex::Log::Info("rooms: shutting down");
        server.Stop();
    });
    std::cout << "rooms listening on " << server.Port() << std::endl;
    hex::Log::Info("rooms: regions " + std::to_string(config.roomsConfig.regions.size()) + ", threads " +
                   std::to_string(config.roomsConfig.threads));
    server.Run();
    hex::Log::Info("rooms: stopped");
    return 0;
}
