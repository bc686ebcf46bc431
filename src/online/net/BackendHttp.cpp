/*
 * Sends JSON POST requests from one background thread and hands the results back on the thread
 * that calls Poll. Post queues work on the io_context, whose thread performs Run; Finish then puts
 * the callback and its result in `done`, where Poll collects them. The mutex guards only that
 * queue. If ParseHttpUrl refused the address, each Post fails with the stored reason through the
 * same queue, without touching the network.
 */
#include "online/net/BackendHttp.h"

#include "online/net/Asio.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#pragma GCC diagnostic pop

#include <optional>

namespace hex::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Fills `out` as it goes, so after a false return it may be half written; Post checks `_valid`
// before using it. After the scheme, "host:8443/api/" gives host "host", port "8443" and basePath
// "/api".
bool ParseHttpUrl(const std::string& url, HttpEndpoint& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    std::string rest;
    if (url.rfind("https://", 0) == 0) {
        out.tls = true;
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        out.tls = false;
        rest = url.substr(7);
    } else {
        return fail("the backend address must start with http:// or https://");
    }
    const auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    out.basePath = slash == std::string::npos ? "" : rest.substr(slash);
    while (!out.basePath.empty() && out.basePath.back() == '/') out.basePath.pop_back();
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        out.host = authority.substr(0, colon);
        out.port = authority.substr(colon + 1);
    } else {
        out.host = authority;
        out.port = out.tls ? "443" : "80";
    }
    if (out.host.empty() || out.port.empty() || out.port.find_first_not_of("0123456789") != std::string::npos)
        return fail("the backend address has no host or a bad port");
    const bool loopback = out.host == "127.0.0.1" || out.host == "localhost" || out.host == "[::1]";
    // A request may carry a bearer token, which plain http would send readable over the network.
    // The host is compared as text, without a lookup.
    if (!out.tls && !loopback) return fail("plain http is only for a backend on this machine; use https://");
    return true;
}

struct BackendHttp::Impl {
    HttpEndpoint endpoint;
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    ssl::context tls{ssl::context::tls_client};
    std::thread thread;
    std::mutex mutex;
    std::deque<std::pair<Callback, HttpResult>> done;

    void Finish(Callback cb, HttpResult r) {
        std::lock_guard lock(mutex);
        done.emplace_back(std::move(cb), std::move(r));
    }

    // One request on a connection of its own; runs on the I/O thread, blocking it at most for
    // the timeout (requests are few and small).
    HttpResult Run(const std::string& target, const std::string& body, const std::string& token) {
        HttpResult r;
        try {
            http::request<http::string_body> req(http::verb::post, target, 11);
            req.set(http::field::host, endpoint.host);
            req.set(http::field::content_type, "application/json");
            req.set(http::field::user_agent, "hexpanse");
            if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
            req.body() = body;
            req.prepare_payload();
            tcp::resolver resolver(io);
            const auto results = resolver.resolve(endpoint.host, endpoint.port);
            http::response_parser<http::string_body> parser;
            // A body above 1 MiB makes the read throw, and so ends as status 0 with an error text.
            parser.body_limit(1024 * 1024);
            beast::flat_buffer buffer;
            const auto deadline = std::chrono::seconds(TIMEOUT_SECONDS);
            if (endpoint.tls) {
                beast::ssl_stream<beast::tcp_stream> stream(io, tls);
                // SNI; the macro of OpenSSL's header is this call with a C cast.
                if (SSL_ctrl(stream.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                             const_cast<char*>(endpoint.host.c_str())) != 1)
                    throw std::runtime_error("cannot name the host for TLS");
                // verify_peer, set in the constructor, checks the certificate chain; this adds
                // that the certificate belongs to this host. It has to be in place before the
                // handshake.
                stream.set_verify_callback(ssl::host_name_verification(endpoint.host));
                beast::get_lowest_layer(stream).expires_after(deadline);
                beast::get_lowest_layer(stream).connect(results);
                stream.handshake(ssl::stream_base::client);
                http::write(stream, req);
                http::read(stream, buffer, parser);
            } else {
                beast::tcp_stream stream(io);
                stream.expires_after(deadline);
                stream.connect(results);
                http::write(stream, req);
                http::read(stream, buffer, parser);
            }
            // An HTTP error such as 404 is no exception: it arrives here with its body, while
            // status 0 means no complete answer was received.
            r.status = parser.get().result_int();
            r.body = parser.get().body();
        } catch (const std::exception& e) {
            // An exception that left the handler would pass through io.run() and out of the
            // thread, ending the program.
            r.status = 0;
            r.error = e.what();
        }
        return r;
    }
};

BackendHttp::BackendHttp(const std::string& url) : _impl(std::make_unique<Impl>()) {
    _valid = ParseHttpUrl(url, _impl->endpoint, &_problem);
    _impl->tls.set_default_verify_paths();
    _impl->tls.set_verify_mode(ssl::verify_peer);
    // The guard comes before the thread: run() on a context without work returns at once, and
    // later posts would then never be carried out.
    _impl->work.emplace(asio::make_work_guard(_impl->io));
    _impl->thread = std::thread([impl = _impl.get()] { impl->io.run(); });
}

BackendHttp::~BackendHttp() {
    // stop() abandons requests not yet begun, whose callbacks then never run, and the join waits
    // for one in progress. The thread holds a raw Impl pointer, so it must end before `_impl` is
    // freed.
    _impl->work.reset();
    _impl->io.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

void BackendHttp::Post(const std::string& path, const std::string& body, const std::string& token, Callback done) {
    if (!_valid) {
        // Queued rather than called here, so the callback still comes from Poll and never from
        // inside Post.
        _impl->Finish(std::move(done), HttpResult{0, {}, _problem});
        return;
    }
    // Blocking calls run on the I/O thread; with a 10 s deadline each, a later request waits at
    // most behind the earlier ones.
    asio::post(_impl->io, [impl = _impl.get(), target = _impl->endpoint.basePath + path, body, token,
                           done = std::move(done)]() mutable { impl->Finish(std::move(done), impl->Run(target, body, token)); });
}

int BackendHttp::Poll() {
    std::deque<std::pair<Callback, HttpResult>> ready;
    {
        std::lock_guard lock(_impl->mutex);
        ready.swap(_impl->done);
    }
    // Callbacks run after the lock is released, because one that calls Post with a refused address
    // enters Finish, which takes the same mutex. Its result then waits for the next Poll.
    for (auto& [cb, r] : ready)
        if (cb) cb(r);
    return static_cast<int>(ready.size());
}

}  // namespace hex::net
