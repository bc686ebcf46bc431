#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "online/net/Asio.h"

namespace hex::server {

// A service's door: listens on host:port and hands each connection, on a strand of its own, to the
// service. `service` leads its log lines; once `stopping` is set nothing more is taken in.
class Listener {
public:
    using Accepted = std::function<void(boost::asio::ip::tcp::socket)>;
    Listener(boost::asio::io_context& io, std::string service, const std::atomic<bool>& stopping);

    // False with `error` when the address cannot be used; port 0 picks a free one (see Port()).
    bool Listen(const std::string& host, int port, std::string& error);
    unsigned short Port() const { return _port; }
    // Takes connections in until Close().
    void Accept(Accepted accepted);
    // On the I/O threads: the pending accept ends.
    void Close();

private:
    void Next();

    boost::asio::io_context& _io;
    std::string _service;
    const std::atomic<bool>& _stopping;
    boost::asio::ip::tcp::acceptor _acceptor;
    Accepted _accepted;
    unsigned short _port = 0;
};

// Runs `io` on `threads` threads, the caller's among them, until it stops.
void RunIo(boost::asio::io_context& io, int threads);

}  // namespace hex::server
