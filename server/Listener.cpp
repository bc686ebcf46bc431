/*
 * Accepts TCP connections through a chain of asynchronous waits and gives each socket to a
 * callback. Listen() has to succeed before Accept() starts the chain, where a finished wait arms
 * the next one. Only the stopping flag ends the chain, so it must be set before Close() cancels
 * the pending wait.
 */
#include "Listener.h"

#include <thread>
#include <vector>

#include "base/Log.h"

namespace hex::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

Listener::Listener(asio::io_context& io, std::string service, const std::atomic<bool>& stopping)
    : _io(io), _service(std::move(service)), _stopping(stopping), _acceptor(io) {}

bool Listener::Listen(const std::string& host, int port, std::string& error) {
    beast::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec) {
        error = "bad host '" + host + "': " + ec.message();
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    // Each call yields its error code, so the first failure skips the rest and `ec` still holds
    // its cause.
    if (_acceptor.open(endpoint.protocol(), ec) || _acceptor.set_option(asio::socket_base::reuse_address(true), ec) ||
        _acceptor.bind(endpoint, ec) || _acceptor.listen(asio::socket_base::max_listen_connections, ec)) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    _port = _acceptor.local_endpoint().port();
    return true;
}

void Listener::Accept(Accepted accepted) {
    _accepted = std::move(accepted);
    Next();
}

void Listener::Next() {
    // The handler keeps a bare `this`, so the Listener must outlive the pending accept.
    _acceptor.async_accept(asio::make_strand(_io), [this](beast::error_code ec, tcp::socket socket) {
        if (_stopping) return;
        if (ec) Log::Warning(_service + ": accept: " + ec.message());
        else _accepted(std::move(socket));
        Next();
    });
}

void Listener::Close() {
    beast::error_code ignored;
    _acceptor.close(ignored);
}

void RunIo(asio::io_context& io, int threads) {
    std::vector<std::thread> others;
    // Counts from 1 because the caller's thread is the first; with `threads` at 1 or less it runs
    // alone.
    for (int k = 1; k < threads; ++k) others.emplace_back([&io] { io.run(); });
    io.run();
    for (auto& t : others) t.join();
}

}  // namespace hex::server
