#include "BackendKit.h"

#include <fstream>
#include <random>
#include <sstream>

#include "BackendConfig.h"

namespace hex::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpClient::Impl {
    asio::io_context io;
    beast::tcp_stream stream{io};
    beast::flat_buffer buffer;
    int port;
    bool open = false;
};

HttpClient::HttpClient(int port) : _impl(std::make_unique<Impl>()) { _impl->port = port; }
HttpClient::~HttpClient() = default;

Reply HttpClient::Post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return Send("POST", path, body.dump(), token);
}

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
    req.prepare_payload();
    c.stream.expires_after(std::chrono::seconds(10));
    http::write(c.stream, req);
    http::response_parser<http::string_body> parser;
    parser.body_limit(8 * 1024 * 1024);
    http::read(c.stream, c.buffer, parser);
    const auto& res = parser.get();
    Reply r;
    r.status = res.result_int();
    r.body = nlohmann::json::parse(res.body(), nullptr, false);
    r.retryAfter = std::string(res[http::field::retry_after]);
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
    s.shutdown(tcp::socket::shutdown_send);
    std::string out;
    char buf[4096];
    beast::error_code ec;
    for (;;) {
        const std::size_t n = s.read_some(asio::buffer(buf), ec);
        if (ec) break;
        out.append(buf, n);
    }
    return out;
}

BackendHarness::BackendHarness(backend::BackendLimits limits) {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("hexpanse-backend-test-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::map<std::string, backend::Title> titles;
    backend::BackendConfig config;
    std::string error;
    if (!backend::LoadTitles(config, titles, error)) throw std::runtime_error(error);
    service = std::make_unique<backend::BackendService>(std::make_unique<backend::SqliteStore>(dir / "db.sqlite"),
                                                        std::move(titles), limits, [this] { return clock.load(); });
    config.port = 0;
    config.limits = limits;
    _server = std::make_unique<backend::BackendServer>(config, *service);
    if (!_server->Listen(error)) throw std::runtime_error(error);
    _server->Start();
}

BackendHarness::~BackendHarness() {
    _server.reset();
    service.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::pair<std::string, std::string> BackendHarness::Login(const std::string& customId) {
    HttpClient c(Port());
    const Reply r = c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", customId}, {"createAccount", true}});
    if (r.status != 200) throw std::runtime_error("login failed: " + r.body.dump());
    return {r.body["playerId"], r.body["sessionToken"]};
}

std::string BackendHarness::DatabaseBytes() const {
    std::string all;
    for (const char* name : {"db.sqlite", "db.sqlite-wal", "db.sqlite-shm"}) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        all += s.str();
    }
    return all;
}

}  // namespace hex::test
