/*
 * Serves the backend over HTTP. BackendServer accepts sockets and gives each to an HttpSession,
 * which cycles through Read, OnRead and Send until the peer leaves, an error occurs or keep-alive
 * ends. The service is called directly on the I/O thread, so a slow answer holds up that thread.
 * Sessions and server share the `connections` counter, which decides whether a new socket is
 * served or told to come back. Listen has to succeed before Run or Start begins accepting.
 */
#include "BackendServer.h"

#include <chrono>

#include "base/Log.h"

namespace hex::backend {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One connection, handling one request at a time: a new read starts only when the last write is
// done, so the handlers never overlap on the members. It must be owned by a shared_ptr; the
// pending handler's copy is what keeps it alive.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, BackendServer& server) : _stream(std::move(socket)), _server(server) {
        ++_server.connections;
        beast::error_code ec;
        // An already closed socket gives an error here, not an exception. The address carries no
        // port, so connections from one address share the service's rate limits.
        const auto remote = _stream.socket().remote_endpoint(ec);
        _peer = ec ? "unknown" : remote.address().to_string();
    }
    // Can run while BackendServer is being destroyed, when _io drops its pending handlers. The
    // counter is declared before _io and so outlives it.
    ~HttpSession() { --_server.connections; }

    void Start(bool overCapacity) {
        // Answers without reading the request, then closes once the answer is written.
        if (overCapacity) {
            _keepAlive = false;
            Send(BackendService::Error(503, "Unavailable", "the service is busy; try again later", 5));
            return;
        }
        Read();
    }

private:
    void Read() {
        // A Beast parser reads one message, so each request gets a new one. _buffer is kept, as it
        // may already hold the start of the next request.
        _parser.emplace();
        _parser->body_limit(_server.Config().limits.maxBody);
        _parser->header_limit(16 * 1024);
        // The deadline covers the whole request, so sending it slowly does not extend the time.
        _stream.expires_after(std::chrono::milliseconds(_server.Config().limits.idleTimeoutMs));
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // The peer has left or timed out, so there is nobody to answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset || ec == asio::error::eof) {
            Close();
            return;
        }
        // After a failed read the position in the stream is unknown, so error answers close the
        // connection. A good request sets the flag again below.
        _keepAlive = false;
        if (ec == http::error::body_limit) {
            Send(BackendService::Error(413, "PayloadTooLarge", "the body is larger than the limit"));
            return;
        }
        if (ec == http::error::partial_message) {
            // The peer went away midway: nothing was handled, nothing stored.
            Close();
            return;
        }
        if (ec) {
            Send(BackendService::Error(400, "BadRequest", "the request is not HTTP the service can read"));
            return;
        }
        const auto& req = _parser->get();
        _keepAlive = req.keep_alive();
        HttpInput in;
        in.method = std::string(req.method_string());
        in.target = std::string(req.target());
        in.authorization = std::string(req[http::field::authorization]);
        in.body = req.body();
        const auto started = std::chrono::steady_clock::now();
        Answer a = _server.Service().Handle(in, _peer);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        if (a.status >= 500 || ms > 500)
            Log::Warning("backend: " + in.method + " " + in.target.substr(0, 64) + " -> " + std::to_string(a.status) +
                         " in " + std::to_string(ms) + " ms");
        Send(std::move(a));
    }

    void Send(Answer a) {
        // _response is a member because async_write needs it until the handler runs. The reset
        // also clears fields of the previous answer, such as Retry-After.
        _response = {};
        _response.version(11);
        _response.result(static_cast<http::status>(a.status));
        _response.set(http::field::server, "hexpanse-backend");
        _response.set(http::field::content_type, "application/json");
        _response.set(http::field::cache_control, "no-store");
        if (a.retryAfter > 0) _response.set(http::field::retry_after, std::to_string(a.retryAfter));
        _response.keep_alive(_keepAlive);
        _response.body() = std::move(a.body);
        // Sets Content-Length from the body, so it must follow the body's assignment.
        _response.prepare_payload();
        _stream.expires_after(std::chrono::milliseconds(_server.Config().limits.idleTimeoutMs));
        http::async_write(_stream, _response, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec || !self->_keepAlive) {
                self->Close();
                return;
            }
            self->Read();
        });
    }

    void Close() {
        beast::error_code ignored;
        // Ends the sending side first so the peer sees the end of the stream; failure is expected
        // if it has already gone.
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.close();
    }

    beast::tcp_stream _stream;
    BackendServer& _server;
    std::string _peer;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    bool _keepAlive = true;
};

}  // namespace

BackendServer::BackendServer(BackendConfig config, BackendService& service)
    : _config(std::move(config)), _service(service) {}

// The join waits for the I/O threads, so this must not run on one of them.
BackendServer::~BackendServer() {
    Stop();
    for (auto& t : _threads)
        if (t.joinable()) t.join();
}

bool BackendServer::Listen(std::string& error) { return _listener.Listen(_config.host, _config.port, error); }

void BackendServer::Accept() {
    _listener.Accept([this](tcp::socket socket) {
        // Read before the new session adds itself: with a limit of 2000, the 2000th connection
        // sees 1999 and is served, the next sees 2000 and gets 503.
        const bool over = connections.load() >= _config.limits.maxConnections;
        std::make_shared<HttpSession>(std::move(socket), *this)->Start(over);
    });
}

void BackendServer::Run() {
    Accept();
    server::RunIo(_io, _config.threads);
}

void BackendServer::Start() {
    Accept();
    for (int k = 0; k < _config.threads; ++k) _threads.emplace_back([this] { _io.run(); });
}

void BackendServer::Stop() {
    // Only the first call posts the work. It needs a running I/O thread, and stopping _io does not
    // wait for open sessions.
    if (_stopping.exchange(true)) return;
    asio::post(_io, [this] {
        _listener.Close();
        _io.stop();
    });
}

}  // namespace hex::backend
