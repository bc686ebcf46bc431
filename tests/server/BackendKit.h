#pragma once
// The backend in process on loopback with a settable clock, and a plain HTTP client for it.
#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "BackendServer.h"
#include "BackendService.h"
#include "SqliteStore.h"

namespace hex::test {

// The stores the backend's tests run on: SQLite always, PostgreSQL when HEXPANSE_TEST_PG names a
// server (tests/server/with-postgres.sh starts a throwaway one for ctest).
enum class StoreKind { Sqlite, Postgres };
std::vector<StoreKind> TestedStores();
std::string StoreName(StoreKind kind);
inline void PrintTo(StoreKind kind, std::ostream* out) { *out << StoreName(kind); }
// Names the instances of a test suite over TestedStores().
struct StoreNamer {
    template <typename Info>
    std::string operator()(const Info& i) const {
        return StoreName(i.param);
    }
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string retryAfter;
};

// One connection, kept alive between requests.
class HttpClient {
public:
    explicit HttpClient(int port);
    ~HttpClient();
    Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "");
    Reply Send(const std::string& method, const std::string& path, const std::string& body, const std::string& token);
    // Writes raw bytes and reads what comes back until the server closes (or 2 s pass).
    static std::string Raw(int port, const std::string& bytes, bool closeAfterWrite = false);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// 2026-12-21 is a Monday.
constexpr std::int64_t MONDAY_2026_12_21_MS = 1797811200000;

class BackendHarness {
public:
    explicit BackendHarness(backend::BackendLimits limits = {}, StoreKind kind = StoreKind::Sqlite);
    ~BackendHarness();

    int Port() const { return _server->Port(); }
    void SetClock(std::int64_t ms) { clock = ms; }
    void Advance(std::int64_t ms) { clock += ms; }

    // Logs in (creating the account) and answers {playerId, token}.
    std::pair<std::string, std::string> Login(const std::string& customId);
    // Everything the database holds: the SQLite files (the main file, the write-ahead log), or
    // every row of the PostgreSQL schema as text.
    std::string DatabaseBytes() const;
    // A second store on the same database (a restarted server).
    std::unique_ptr<backend::BackendStore> OpenAgain() const;
    // PostgreSQL: ends the server side of every connection of this harness's store (what a
    // database restart does to them); answers how many.
    int CutStoreConnections() const;

    std::atomic<std::int64_t> clock{MONDAY_2026_12_21_MS + 3 * 86400000LL + 12 * 3600000LL};  // Thursday noon
    std::filesystem::path dir;
    std::unique_ptr<backend::BackendService> service;

private:
    StoreKind _kind;
    std::string _url;     // the store's
    std::string _schema;  // PostgreSQL: the schema of this harness alone, dropped at the end
    std::unique_ptr<backend::BackendServer> _server;
};

}  // namespace hex::test
