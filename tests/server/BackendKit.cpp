/*
 * Runs a backend inside the test process on a loopback port and gives tests the means to talk to
 * it and to look into its database. The harness makes a private database (a SQLite file in a fresh
 * folder or a PostgreSQL schema), opens the store on it, builds the service on the store and the
 * server on the service, and takes them down in reverse. HTTP calls run synchronously on the
 * caller's thread, and transport errors come out as exceptions. The PostgreSQL helper opens a
 * connection per statement, so it shares no session with the store under test.
 */
#include "BackendKit.h"

#if HEXPANSE_POSTGRES
#include <libpq-fe.h>
#endif

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "BackendConfig.h"

namespace hex::test {

namespace {

std::string PostgresServer() {
    const char* url = std::getenv("HEXPANSE_TEST_PG");
    return url != nullptr ? url : "";
}

// One statement on its own connection; the rows' first column, one per line.
std::string PostgresRun(const std::string& url, const std::string& sql) {
#if !HEXPANSE_POSTGRES
    (void)url;
    (void)sql;
    // Callers compile in either build; without libpq a PostgreSQL request fails here at run time.
    throw std::runtime_error("built without PostgreSQL");
#else
    PGconn* c = PQconnectdb(url.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish, which a failed
        // connection needs too.
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("HEXPANSE_TEST_PG: " + m);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // DROP ... CASCADE lists every table
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    std::string out;
    if (status == PGRES_TUPLES_OK) {
        // A NULL column reads as an empty string and so gives an empty line.
        for (int row = 0; row < PQntuples(r); ++row) out += std::string(PQgetvalue(r, row, 0)) + "\n";
    }
    // Copied while the result still exists. The throw below waits until result and connection are
    // both freed.
    const std::string m = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(m + " in " + sql);
    return out;
#endif
}

}  // namespace

std::vector<StoreKind> TestedStores() {
    std::vector<StoreKind> out{StoreKind::Sqlite};
#if HEXPANSE_POSTGRES
    if (!PostgresServer().empty()) out.push_back(StoreKind::Postgres);
#endif
    return out;
}

std::string StoreName(StoreKind kind) { return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres"; }

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// `io` stands before `stream` because the stream is built on it and must be destroyed first.
struct HttpClient::Impl {
    asio::io_context io;
    beast::tcp_stream stream{io};
    // Lives as long as the connection, since a read may take in bytes beyond the response it
    // parses.
    beast::flat_buffer buffer;
    int port;
    bool open = false;
};

HttpClient::HttpClient(int port) : _impl(std::make_unique<Impl>()) { _impl->port = port; }
// Defined here, where Impl is complete, as the unique_ptr needs for deleting it.
HttpClient::~HttpClient() = default;

Reply HttpClient::Post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return Send("POST", path, body.dump(), token);
}

// Connects on the first request and again after the server has closed; otherwise it reuses the
// open connection.
Reply HttpClient::Send(const std::string& method, const std::string& path, const std::string& body, const std::string& token) {
    Impl& c = *_impl;
    if (!c.open) {
        c.stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(c.port)));
        c.open = true;
    }
    http::request<http::string_body> req(http::string_to_verb(method), path, 11);
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    req.body() = body;
    // Derives Content-Length from the body, so it has to follow the body's assignment.
    req.prepare_payload();
    c.stream.expires_after(std::chrono::seconds(10));
    http::write(c.stream, req);
    http::response_parser<http::string_body> parser;
    // A body above 8 MiB makes the read throw.
    parser.body_limit(8 * 1024 * 1024);
    http::read(c.stream, c.buffer, parser);
    const auto& res = parser.get();
    Reply r;
    r.status = res.result_int();
    // A body that is not JSON gives a discarded value instead of an exception, so the status can
    // still be checked.
    r.body = nlohmann::json::parse(res.body(), nullptr, false);
    r.retryAfter = std::string(res[http::field::retry_after]);
    // The server will not take another request on this connection; clearing `open` makes the next
    // Send connect anew.
    if (!res.keep_alive()) {
        beast::error_code ignored;
        c.stream.socket().close(ignored);
        c.open = false;
    }
    return r;
}

std::string HttpClient::Raw(int port, const std::string& bytes, bool closeAfterWrite) {
    asio::io_context io;
    tcp::socket s(io);
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    asio::write(s, asio::buffer(bytes));
    if (closeAfterWrite) {
        s.close();
        return {};
    }
    // Ends only the sending side: the server sees the end of input while its answer can still be
    // read.
    s.shutdown(tcp::socket::shutdown_send);
    std::string out;
    char buf[4096];
    beast::error_code ec;
    for (;;) {
        const std::size_t n = s.read_some(asio::buffer(buf), ec);
        // The server's close arrives as an error too, so whatever was read before it is returned.
        if (ec) break;
        out.append(buf, n);
    }
    return out;
}

BackendHarness::BackendHarness(backend::BackendLimits limits, StoreKind kind) : _kind(kind) {
    std::random_device rd;
    // One random tag names both folder and schema, which keeps harnesses running side by side
    // apart.
    const std::string tag = std::to_string(rd());
    dir = std::filesystem::temp_directory_path() / ("hexpanse-backend-test-" + tag);
    std::filesystem::create_directories(dir);
    if (kind == StoreKind::Sqlite) {
        _url = "sqlite:" + (dir / "db.sqlite").string();
    } else {
        const std::string server = PostgresServer();
        if (server.empty()) throw std::runtime_error("HEXPANSE_TEST_PG is not set");
        _schema = "hexpanse_test_" + tag;
        PostgresRun(server, "CREATE SCHEMA " + _schema);
        // Every connection made with this URL finds unqualified table names in the harness's
        // schema; %3D is an encoded '='. With tag 42 and a server URL without a query, it ends in
        // "?options=-csearch_path%3Dhexpanse_test_42&application_name=hexpanse_test_42". The
        // application name is how CutStoreConnections finds the connections.
        _url = server + (server.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + _schema +
               "&application_name=" + _schema;
    }
    std::map<std::string, backend::Title> titles;
    backend::BackendConfig config;
    std::string error;
    if (!backend::LoadTitles(config, titles, error)) throw std::runtime_error(error);
    // The clock is read at each call, so SetClock and Advance take effect on a running server. It
    // is atomic because the test's thread changes it meanwhile.
    service = std::make_unique<backend::BackendService>(backend::OpenStore(_url),
                                                        std::move(titles), limits, [this] { return clock.load(); });
    // Port 0 lets the system choose a free port; Port() tells which.
    config.port = 0;
    config.limits = limits;
    _server = std::make_unique<backend::BackendServer>(config, *service);
    if (!_server->Listen(error)) throw std::runtime_error(error);
    _server->Start();
}

BackendHarness::~BackendHarness() {
    // The server holds a reference to the service, so it goes first; the service goes before the
    // database under it is removed.
    _server.reset();
    service.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!_schema.empty()) {
        try {
            PostgresRun(PostgresServer(), "DROP SCHEMA " + _schema + " CASCADE");
        } catch (const std::exception&) {
            // The server went away: its scratch cluster goes with it.
        }
    }
}

std::unique_ptr<backend::BackendStore> BackendHarness::OpenAgain() const { return backend::OpenStore(_url); }

int BackendHarness::CutStoreConnections() const {
    // Connects with the plain server URL, without the schema's application name, so it does not
    // end its own connection. COUNT gives one row even when nothing matches, so stoi gets a number
    // such as "0\n".
    const std::string cut = PostgresRun(PostgresServer(), "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                                          "WHERE application_name = '" + _schema + "'");
    return std::stoi(cut);
}

std::pair<std::string, std::string> BackendHarness::Login(const std::string& customId) {
    HttpClient c(Port());
    const Reply r = c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", customId}, {"createAccount", true}});
    if (r.status != 200) throw std::runtime_error("login failed: " + r.body.dump());
    return {r.body["playerId"], r.body["sessionToken"]};
}

std::string BackendHarness::DatabaseBytes() const {
    std::string all;
    if (_kind == StoreKind::Postgres) {
        const std::string tables = PostgresRun(
            _url, "SELECT table_name FROM information_schema.tables WHERE table_schema = '" + _schema + "'");
        std::istringstream names(tables);
        // Casting the alias `x` turns a whole row into text, whatever the table's columns are. The
        // bare table name resolves through the search path in _url.
        for (std::string t; std::getline(names, t);) all += PostgresRun(_url, "SELECT x::text FROM " + t + " x");
        return all;
    }
    for (const char* name : {"db.sqlite", "db.sqlite-wal", "db.sqlite-shm"}) {
        std::ifstream in(dir / name, std::ios::binary);
        // A fresh stream for each file: a missing one adds nothing and sets a failure flag that
        // must not carry over to the next.
        std::ostringstream s;
        s << in.rdbuf();
        all += s.str();
    }
    return all;
}

}  // namespace hex::test
