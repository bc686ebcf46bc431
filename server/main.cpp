// hexpanse-server: the services the game talks to: the room service and the backend service.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RoomServer.h"
#include "ServerConfig.h"
#include "BackendServer.h"
#include "BackendConfig.h"
#include "Verifier.h"
#include "base/Log.h"
#include "content/TableFile.h"
#include "store/Executable.h"

namespace {

void PrintHelp() {
    std::cout << "hexpanse-server: the room service and the backend service of Hexpanse.\n\n"
                 "Usage: hexpanse-server [--config FILE] [--rooms-port N] [--backend-port N] [--db URL]\n"
                 "       hexpanse-server --check-config FILE\n\n"
                 "  --config FILE      JSON settings; its \"rooms\" section starts the room service (host,\n"
                 "                     port, regions, threads, limits: docs/room-protocol.md), its \"backend\"\n"
                 "                     section the backend service (host, port, db, threads, titles, limits:\n"
                 "                     docs/backend-api.md)\n"
                 "  --rooms-port N     the room service's port; 0 picks a free one\n"
                 "  --backend-port N   the backend service's port (default 8790); 0 picks a free one\n"
                 "  --db URL           the backend's store: sqlite:PATH (default sqlite:hexpanse-backend.sqlite)\n"
                 "                     or postgresql://USER@HOST:PORT/DATABASE (a libpq URI; docs/hosting.md)\n"
                 "  --check-config FILE  read and check FILE, print \"FILE: ok\" or what is wrong, exit\n"
                 "                     (0 when it is good, 2 when not)\n"
                 "  --version          print the version\n\n"
                 "Without a config file both services run, or only those whose port is given.\n"
                 "Prints \"rooms listening on PORT\" and \"backend listening on PORT\" once each accepts\n"
                 "connections; SIGTERM closes every connection and exits 0.\n";
}

// Parses a whole argument as a port. Text that is no number, or too big for int, makes stoi throw,
// and the handler below reports it like a value out of range. On false, `port` may already hold a
// rejected number, so callers must not use it.
bool ParsePort(const std::string& flag, const std::string& v, int& port) {
    try {
        std::size_t used = 0;
        port = std::stoi(v, &used);
        // stoi stops at the first character it cannot use: "80x" gives 80 with used = 2, and the
        // size 3 exposes the leftover.
        if (used != v.size() || port < 0 || port > 65535) throw std::out_of_range(v);
    } catch (const std::exception&) {
        std::cerr << "hexpanse-server: " << flag << " wants 0..65535, not '" << v << "'\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Declared ahead of the services, so it outlives them while their threads log. The lock keeps
    // lines from different threads whole.
    std::mutex logMutex;
    hex::Log::SetSink([&logMutex](hex::LogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex);
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "[%s] %.*s\n", hex::Log::LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    });

    hex::rooms::ServerConfig config;
    bool haveConfig = false;
    // -1 means the flag was not given; 0 cannot serve for that, as it asks for a free port.
    int roomsPort = -1, backendPort = -1;
    std::string db;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        }
        if (a == "--version") {
            // The version macro must expand to a string literal, because it is joined to its
            // neighbours at compile time.
            std::cout << "hexpanse-server " HEXPANSE_VERSION "\n";
            return 0;
        }
        if (a == "--check-config") {
            // argc must be exactly 3: the program, this flag and its file. Other flags beside it
            // are refused, so the check covers the file alone.
            if (k + 1 >= argc || argc != 3) {
                std::cerr << "hexpanse-server: --check-config takes one FILE and nothing else\n";
                return 2;
            }
            std::string error;
            if (!hex::rooms::LoadServerConfig(argv[k + 1], config, error)) {
                std::cerr << "hexpanse-server: " << error << "\n";
                return 2;
            }
            if (!config.rooms && !config.backend) {
                std::cerr << "hexpanse-server: " << argv[k + 1] << " names no service this server offers\n";
                return 2;
            }
            // Loaded just to find errors and then discarded; no store is opened and no port is
            // bound during a check.
            std::map<std::string, hex::backend::Title> titles;
            if (config.backend && !hex::backend::LoadTitles(config.backendConfig, titles, error)) {
                std::cerr << "hexpanse-server: " << error << "\n";
                return 2;
            }
            std::cout << argv[k + 1] << ": ok\n";
            return 0;
        }
        // A flag that comes last, without its value, fails this test and ends up at the unknown
        // argument message below.
        if ((a == "--config" || a == "--rooms-port" || a == "--backend-port" || a == "--db") && k + 1 < argc) {
            const std::string v = argv[++k];
            if (a == "--config") {
                std::string error;
                if (!hex::rooms::LoadServerConfig(v, config, error)) {
                    std::cerr << "hexpanse-server: " << error << "\n";
                    return 2;
                }
                haveConfig = true;
            } else if (a == "--db") {
                // Kept aside and applied after the loop, so the command line wins over the file
                // whichever comes first. The ports work the same way.
                db = v;
            } else if (!ParsePort(a, v, a == "--rooms-port" ? roomsPort : backendPort)) {
                return 2;
            }
            continue;
        }
        std::cerr << "hexpanse-server: unknown argument '" << a << "' (see --help)\n";
        return 2;
    }
    // Without a config file the port flags choose the services: --rooms-port 9000 alone turns
    // rooms on and the backend off. With neither flag the defaults of ServerConfig stand.
    if (!haveConfig && (roomsPort >= 0 || backendPort >= 0)) {
        config.rooms = roomsPort >= 0;
        config.backend = backendPort >= 0;
    }
    if (roomsPort >= 0) config.roomsConfig.port = roomsPort;
    // This also switches the backend on when a config file left it out.
    if (backendPort >= 0) {
        config.backend = true;
        config.backendConfig.port = backendPort;
    }
    if (!db.empty()) config.backendConfig.db = db;
    if (!config.rooms && !config.backend) {
        std::cerr << "hexpanse-server: the config names no service this server offers\n";
        return 2;
    }

    // The order matters for destruction, which runs in reverse: the backend server goes first,
    // then the verifier, then the service to which both were given a reference. Early returns
    // below rely on this as well.
    std::unique_ptr<hex::rooms::Server> rooms;
    std::unique_ptr<hex::backend::BackendService> service;
    std::unique_ptr<hex::backend::Verifier> verifier;
    std::unique_ptr<hex::backend::BackendServer> backend;
    std::string error;
    if (config.rooms) {
        rooms = std::make_unique<hex::rooms::Server>(config.roomsConfig);
        // Listening comes before any loop runs, so a port that cannot be opened ends the program
        // with 1, while bad settings end it with 2.
        if (!rooms->Listen(error)) {
            std::cerr << "hexpanse-server: " << error << "\n";
            return 1;
        }
    }
    if (config.backend) {
        std::map<std::string, hex::backend::Title> titles;
        if (!hex::backend::LoadTitles(config.backendConfig, titles, error)) {
            std::cerr << "hexpanse-server: " << error << "\n";
            return 2;
        }
        try {
            // The store is opened for the sum of both thread groups, since verifier workers use it
            // beside the server's threads: 4 threads and 2 workers give 6.
            service = std::make_unique<hex::backend::BackendService>(hex::backend::OpenStore(
                                                                         config.backendConfig.db,
                                                                         config.backendConfig.threads + config.backendConfig.workers),
                                                                     std::move(titles), config.backendConfig.limits);
        } catch (const std::exception& e) {
            std::cerr << "hexpanse-server: backend store: " << e.what() << "\n";
            return 1;
        }
        const std::filesystem::path tables = config.backendConfig.tables.empty()
                                                 ? hex::backend::DefaultServerTables()
                                                 : std::filesystem::path(config.backendConfig.tables);
        // Built after the service, whose callback it sets, and before the backend listens, so the
        // hook is in place when the first record is stored.
        verifier = std::make_unique<hex::backend::Verifier>(*service, tables, config.backendConfig.workers);
        backend = std::make_unique<hex::backend::BackendServer>(config.backendConfig, *service);
        if (!backend->Listen(error)) {
            std::cerr << "hexpanse-server: " << error << "\n";
            return 1;
        }
    }

    // One signal set on the first service's loop stops them all.
    boost::asio::io_context& signalIo = rooms ? rooms->Io() : backend->Io();
    // Some service exists by now, as a configuration with neither was refused above; without
    // rooms, the backend's loop takes the signals.
    boost::asio::signal_set signals(signalIo, SIGTERM, SIGINT);
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        // An error code means the wait was cancelled, not that a signal came.
        if (ec) return;
        hex::Log::Info("server: shutting down");
        if (rooms) rooms->Stop();
        if (backend) backend->Stop();
    });
    // Port() is printed rather than the configured number, which may be 0. endl flushes, so a
    // program waiting on this line sees it at once.
    if (rooms) std::cout << "rooms listening on " << rooms->Port() << std::endl;
    if (backend) std::cout << "backend listening on " << backend->Port() << std::endl;
    if (rooms)
        hex::Log::Info("rooms: regions " + std::to_string(config.roomsConfig.regions.size()) + ", threads " +
                       std::to_string(config.roomsConfig.threads));
    if (backend) {
        hex::Log::Info("backend: titles " + std::to_string(service->Titles().size()) + ", threads " +
                       std::to_string(config.backendConfig.threads));
    }
    std::thread backendThread;
    // With both services the backend runs on its own thread and rooms on the main one. A single
    // service runs on the main thread, and this object stays unjoinable.
    if (backend && rooms) backendThread = std::thread([&] { backend->Run(); });
    if (rooms) rooms->Run();
    else backend->Run();
    if (backendThread.joinable()) backendThread.join();
    // Stopped after the backend's Run has returned, because Stop clears the service's callback
    // without a lock that its callers share.
    if (verifier) verifier->Stop();
    hex::Log::Info(rooms ? "rooms: stopped" : "backend: stopped");
    return 0;
}
