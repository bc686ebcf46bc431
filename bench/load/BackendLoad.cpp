// hexpanse-backendload: simulated players against the backend of hexpanse-server, beside
// /v1/health over the same connections in the same run, so the figures are a ratio.
//
//   hexpanse-backendload [--accounts 200] [--requests 20000] [--connections 32] [--uploads 50]
//                        [--db URL] [--server PATH] [--cli PATH]
//
// 1. `accounts` players log in and name themselves. 2. `requests` mixed requests (statistics
// updates and reads, top and around boards, player data writes and reads) over `connections`
// kept-alive connections, then as many /v1/health requests: requests/s and latency
// percentiles of both, and their ratio. 3. `uploads` real ladder records (played by
// hexpanse-cli) uploaded at once while one connection keeps asking /v1/health until every
// replay is done: that health's p99 against the idle one. Limits are raised for the run; any
// 5xx answer fails it (exit 1). --db defaults to a scratch SQLite file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LadderRecords.h"
#include "online/net/Asio.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Plays records with the command-line tool, starts the server as a child process on a port of its
// own choosing, and drives it from threads that each own one Connection. Spread deals numbered
// requests out to those threads and gathers their latencies, which Measure turns into rates and
// percentiles. Check counts bad answers in Counts, shared by the threads. The order in main
// matters: records before the server, logins before the requests that use their tokens, and the
// idle health figures before the uploads that are compared with them.
std::filesystem::path Self() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Returns the whole file as text, or an empty string when it cannot be opened. Start relies on
// that, since the log may not exist yet when it first looks.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The server as a child process, its output in a file.
struct Server {
    pid_t pid = -1;
    int port = 0;
    std::filesystem::path log;

    // Starts the server and waits until its log names the port. It looks up to 1000 times, 10 ms
    // apart, so for about ten seconds, and gives up sooner when the child has exited. On failure
    // the log goes to stderr.
    bool Start(const std::string& exe, const std::filesystem::path& config) {
        pid = fork();
        if (pid == 0) {
            const int o = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(o, 2);
            execl(exe.c_str(), exe.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the exit handlers or
            // flushing the output buffers that the child inherited from the parent.
            _exit(127);
        }
        for (int k = 0; k < 1000; ++k) {
            const std::string text = Slurp(log);
            const auto at = text.find("backend listening on ");
            // The newline must be there too, or a half-written line could give a port with digits
            // missing. The number is read right after the phrase, which is 21 characters long.
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port = std::stoi(text.substr(at + 21));
                return true;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(10ms);
        }
        std::cerr << Slurp(log);
        return false;
    }
    // Asks the server to end and waits until it has. Returns its exit code, or 128 when a signal
    // ended it; without a running child it returns 0, so a second call does nothing.
    int Stop() {
        if (pid <= 0) return 0;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
};

// A status of 0 means that no answer came. The body is a discarded JSON value when the answer was
// not JSON.
struct Result {
    int status = 0;
    json body;
    std::int64_t micros = 0;
};

// One kept-alive connection.
class Connection {
public:
    explicit Connection(int port) : _port(port) {}
    // Sends one request and waits for the answer, connecting first if needed. The time covers
    // everything from entry to return: the first call includes connecting, and a retried call
    // includes both attempts. Failures do not throw but come back as status 0.
    Result Call(http::verb verb, const std::string& path, const std::string& body, const std::string& token = "") {
        const auto start = Clock::now();
        Result r;
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!_open) {
                    _stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(_port)));
                    // Sends small requests at once; otherwise the socket may hold them back to
                    // join them with later data, which would show up as latency.
                    _stream.socket().set_option(tcp::no_delay(true));
                    _open = true;
                }
                http::request<http::string_body> req(verb, path, 11);
                req.set(http::field::host, "127.0.0.1");
                if (verb == http::verb::post) req.set(http::field::content_type, "application/json");
                if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
                req.body() = body;
                req.prepare_payload();
                _stream.expires_after(30s);
                http::write(_stream, req);
                http::response<http::string_body> res;
                http::read(_stream, _buffer, res);
                r.status = res.result_int();
                // Parsing without exceptions keeps a body that is not JSON from looking like a
                // lost connection, which would send the request again.
                r.body = json::parse(res.body(), nullptr, false);
                if (!res.keep_alive()) Close();
                break;
            } catch (const std::exception&) {
                Close();  // the server closed an idle connection: once more on a new one
                r.status = 0;
            }
        }
        r.micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        return r;
    }
    Result Post(const std::string& path, const json& body, const std::string& token = "") {
        return Call(http::verb::post, path, body.dump(), token);
    }
    Result Health() { return Call(http::verb::get, "/v1/health", ""); }

private:
    void Close() {
        beast::error_code ignored;
        _stream.socket().close(ignored);
        // Bytes left over from the old connection must not be read as the start of an answer on
        // the next one.
        _buffer.consume(_buffer.size());
        _open = false;
    }
    // Declared before the stream, which is constructed on it. Each connection has its own context
    // and is used by a single thread, so no locks are needed.
    asio::io_context _io;
    beast::tcp_stream _stream{_io};
    beast::flat_buffer _buffer;
    int _port;
    bool _open = false;
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p95 = 0, p99 = 0;  // milliseconds
};

// Takes the latencies by value because it sorts them. A percentile is the sample at q times the
// count, rounded down: of 200 samples, p50 is index 100, p95 index 190 and p99 index 198. The
// seconds affect only the rate. Without samples all figures are 0.
Figures Measure(std::vector<std::int64_t> micros, double seconds) {
    Figures f;
    if (micros.empty()) return f;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))] / 1000.0; };
    f.perSecond = static_cast<double>(micros.size()) / seconds;
    f.p50 = at(0.50);
    f.p95 = at(0.95);
    f.p99 = at(0.99);
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf("%-22s %9.0f req/s   p50 %7.2f ms   p95 %7.2f ms   p99 %7.2f ms\n", what, f.perSecond, f.p50, f.p95, f.p99);
}

// Filled by the login. When a login fails both stay empty, and Call then sends no authorization
// header.
struct Player {
    std::string id, token;
};

struct Counts {
    std::atomic<int> serverErrors{0}, otherErrors{0};
};

// No answer counts as a server error, and any other status than 200 as a refusal. Only about the
// first five bad answers are printed, so a broken run does not flood the output.
void Check(const Result& r, Counts& c) {
    if (r.status >= 500 || r.status == 0) ++c.serverErrors;
    else if (r.status != 200) ++c.otherErrors;
    if (r.status != 200 && c.serverErrors + c.otherErrors <= 5) std::fprintf(stderr, "answer %d: %s\n", r.status, r.body.dump().c_str());
}

// `requests` spread over `connections` threads; `one(k, connection)` makes request k.
template <typename One>
std::pair<std::vector<std::int64_t>, double> Spread(int port, int connections, int requests, One one) {
    // Each thread appends to its own list, so the timed part needs no lock; the lists are joined
    // after the threads have ended.
    std::vector<std::vector<std::int64_t>> lat(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            Connection c(port);
            // Thread t takes requests t, t + connections and so on. With 20,000 requests over 32
            // connections each thread makes 625. The function passed in runs on several threads at
            // once and must guard whatever it shares.
            for (int k = t; k < requests; k += connections) lat[static_cast<std::size_t>(t)].push_back(one(k, c));
        });
    }
    for (auto& th : threads) th.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<std::int64_t> all;
    for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    return {all, seconds};
}

// The first match wins. A name given as the last argument has no value after it, so the fallback
// is used.
std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int k = 1; k + 1 < argc; ++k)
        if (argv[k] == name) return argv[k + 1];
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--help" || a == "-h") {
            std::cout << "Usage: hexpanse-backendload [--accounts 200] [--requests 20000] [--connections 32] "
                         "[--uploads 50] [--db URL] [--server PATH] [--cli PATH]\n";
            return 0;
        }
    }
    const int accounts = std::stoi(Option(argc, argv, "--accounts", "200"));
    const int requests = std::stoi(Option(argc, argv, "--requests", "20000"));
    const int connections = std::stoi(Option(argc, argv, "--connections", "32"));
    const int uploads = std::stoi(Option(argc, argv, "--uploads", "50"));
    // Two levels up from this program's folder entry is the build directory, where the server, the
    // command-line tool and the tables are looked for.
    const std::filesystem::path build = Self().parent_path().parent_path();
    const std::string serverExe = Option(argc, argv, "--server", (build / "server" / "hexpanse-server").string());
    const std::string cli = Option(argc, argv, "--cli", hex::test::CliIn(build));
    // The process id keeps runs at the same time apart. The configuration, the server's log and
    // the default database live here and are removed at the end; a database given with --db is
    // not.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hexpanse-backendload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = Option(argc, argv, "--db", "sqlite:" + (dir / "load.sqlite").string());

    // Real ladder records to upload, played before the server starts.
    std::vector<std::pair<std::string, std::string>> records;  // board, record
    // Records longer than a data value may be (long battles) are passed over.
    for (int k = 0; static_cast<int>(records.size()) < uploads && k < uploads * 4; ++k) {
        // The map, the next argument and the last one all change with k, so the games differ: k =
        // 7 asks for map 1003 with 2 and 8. At most four tries per wanted record are made.
        const int map = 1001 + k % 5;
        std::string record = hex::test::LadderRecord(cli, map, 1 + k % 6, 1, k + 1);
        if (record.empty()) {
            std::cerr << "hexpanse-backendload: " << cli << " gave no record\n";
            return 2;
        }
        if (record.size() > 8999) continue;
        records.emplace_back("LADDER" + std::to_string(map), std::move(record));
    }
    if (static_cast<int>(records.size()) < uploads) {
        std::cerr << "hexpanse-backendload: too few records short enough to upload\n";
        return 2;
    }

    // Port 0 lets the system pick a free port, which Start then reads from the log.
    const json config = {{"backend",
                          {{"host", "127.0.0.1"},
                           {"port", 0},
                           {"db", db},
                           {"threads", 2},
                           {"workers", 2},
                           {"tables", (build / "content" / "AllTables.bytes").string()},
                           {"limits", {{"loginPerMinute", 1e9}, {"requestsPerSecond", 1e9}, {"maxConnections", 10000}}}}}};
    std::ofstream(dir / "config.json") << config.dump(2);
    Server server;
    server.log = dir / "server.log";
    if (!server.Start(serverExe, dir / "config.json")) {
        std::cerr << "hexpanse-backendload: the server did not start\n";
        return 2;
    }
    std::printf("store %s, %d accounts, %d requests over %d connections\n", db.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql",
                accounts, requests, connections);

    Counts counts;
    // Sized before the threads start, so each login can write its own element without a lock and
    // without the vector moving.
    std::vector<Player> players(static_cast<std::size_t>(accounts));
    const std::string run = std::to_string(getpid());
    const auto [loginLat, loginSeconds] = Spread(server.port, connections, accounts, [&](int k, Connection& c) {
        char id[64];
        std::snprintf(id, sizeof id, "load-%s-%06dANDROID", run.c_str(), k);
        Result r = c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", id}, {"createAccount", true}});
        Check(r, counts);
        if (r.status == 200) {
            players[static_cast<std::size_t>(k)] = {r.body["playerId"], r.body["sessionToken"]};
            // The rename falls within the measured seconds, but only the login's latency is
            // returned. The login rate therefore counts players, not requests.
            Check(c.Post("/v1/display-name/update", {{"displayName", "Load " + std::to_string(k)}},
                         players[static_cast<std::size_t>(k)].token), counts);
        }
        return r.micros;
    });
    Print("login", Measure(loginLat, loginSeconds));

    const auto [mixLat, mixSeconds] = Spread(server.port, connections, requests, [&](int k, Connection& c) {
        const Player& p = players[static_cast<std::size_t>(k % accounts)];
        const std::string board = "LADDER100" + std::to_string(k % 6);
        Result r;
        // Ten requests in a row hold three score updates, two top boards, one around board, two
        // score reads, one data write and one data read. With 32 connections the k of a thread
        // stays even or odd, so the mix holds for the threads together and not for each one.
        switch (k % 10) {
            case 0: case 1: case 2:
                // The multiplier scatters the scores over 0 to 4999: k = 11 sends 2109 to
                // LADDER1005.
                r = c.Post("/v1/statistics/update",
                           {{"statistics", {{{"name", board}, {"value", (k * 7919) % 5000}}}}}, p.token);
                break;
            case 3: case 4: r = c.Post("/v1/leaderboard/top", {{"name", board}, {"count", 100}}, p.token); break;
            case 5: r = c.Post("/v1/leaderboard/around", {{"name", board}, {"count", 10}}, p.token); break;
            case 6: case 7: r = c.Post("/v1/statistics/get", {{"names", {board, "LADDER1000"}}}, p.token); break;
            case 8:
                r = c.Post("/v1/user-data/update", {{"data", {{"Notes", std::string(200, 'n')}}}, {"permission", "public"}},
                           p.token);
                break;
            default: {
                // The request names another player's id but carries the caller's own token: with
                // 200 accounts, k = 9 asks as player 9 for the data of player 79.
                const Player& other = players[static_cast<std::size_t>((k * 31) % accounts)];
                r = c.Post("/v1/user-data/get", {{"playerId", other.id}, {"keys", {"Notes"}}}, p.token);
            }
        }
        Check(r, counts);
        return r.micros;
    });
    const auto [healthLat, healthSeconds] = Spread(server.port, connections, requests, [&](int, Connection& c) {
        const Result r = c.Health();
        Check(r, counts);
        return r.micros;
    });
    const Figures mix = Measure(mixLat, mixSeconds), health = Measure(healthLat, healthSeconds);
    Print("mixed", mix);
    Print("health (baseline)", health);
    // The two ratios point opposite ways: a slower mix lowers the throughput ratio and raises the
    // p99 ratio.
    std::printf("mixed / health: throughput %.3f, p99 %.2f\n", mix.perSecond / health.perSecond, mix.p99 / health.p99);

    // Uploads at once, health asked all the while the replays run.
    const auto replaysDone = [&] {
        // Counts the finished replays by their lines in the server's log, reading the whole file
        // anew on each call.
        const std::string text = Slurp(server.log);
        int n = 0;
        for (std::size_t at = text.find("backend: the record of player"); at != std::string::npos;
             at = text.find("backend: the record of player", at + 1))
            ++n;
        return n;
    };
    // Measured on one connection, one request after another, just as the prober does below, so
    // that the two p99 figures can be compared.
    std::vector<std::int64_t> idleHealth;
    {
        Connection c(server.port);
        const auto idleStart = Clock::now();
        for (int k = 0; k < 2000; ++k) idleHealth.push_back(c.Health().micros);
        Print("health, one connection", Measure(idleHealth, std::chrono::duration<double>(Clock::now() - idleStart).count()));
    }
    // Written here and read by the prober's thread, hence atomic. The list of latencies needs no
    // guard because it is read only after the join.
    std::atomic<bool> busy{true};
    std::vector<std::int64_t> busyHealth;
    std::thread prober([&] {
        Connection c(server.port);
        while (busy) {
            const Result r = c.Health();
            Check(r, counts);
            busyHealth.push_back(r.micros);
        }
    });
    const auto uploadStart = Clock::now();
    std::vector<std::thread> uploaders;
    for (int k = 0; k < uploads; ++k) {
        // k is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        uploaders.emplace_back([&, k] {
            Connection c(server.port);
            const Player& p = players[static_cast<std::size_t>(k % accounts)];
            const auto& [board, record] = records[static_cast<std::size_t>(k)];
            // The score goes first and the record follows on the same connection, stored under the
            // board's name, so the server gets the two in this order.
            Check(c.Post("/v1/statistics/update", {{"statistics", {{{"name", board}, {"value", 1}}}}}, p.token), counts);
            Check(c.Post("/v1/user-data/update", {{"data", {{board, record}}}, {"permission", "public"}}, p.token), counts);
        });
    }
    for (auto& t : uploaders) t.join();
    while (replaysDone() < uploads && Clock::now() - uploadStart < 120s) std::this_thread::sleep_for(20ms);
    // Runs from before the first upload to the last replay seen, or to the limit of 120 seconds.
    // Reaching the limit does not fail the run; the line printed below shows how many replays were
    // done.
    const double replaySeconds = std::chrono::duration<double>(Clock::now() - uploadStart).count();
    busy = false;
    prober.join();
    const Figures during = Measure(busyHealth, replaySeconds);
    std::printf("%d uploads replayed (%d of %d) in %.2f s\n", uploads, replaysDone(), uploads, replaySeconds);
    Print("health while replaying", during);
    // The 1 stands in for the seconds, which p99 does not use.
    std::printf("health p99 while replaying / idle, one connection: %.2f\n", during.p99 / Measure(idleHealth, 1).p99);

    // The server must have ended before its log and database are removed below.
    const int exit = server.Stop();
    std::printf("5xx or no answer: %d, other refusals: %d, server exit %d\n", counts.serverErrors.load(),
                counts.otherErrors.load(), exit);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Refusals are only reported. A server error, a missing answer or a server that did not exit
    // with 0 gives 1; the returns of 2 above mean that the run could not be set up.
    return counts.serverErrors == 0 && exit == 0 ? 0 : 1;
}
