#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendConfig.h"
#include "BackendService.h"
#include "online/net/Asio.h"

// The backend's HTTP front: JSON requests under /v1 read by Beast, answered by the service.
namespace hex::backend {

class BackendServer {
public:
    BackendServer(BackendConfig config, BackendService& service);
    ~BackendServer();

    bool Listen(std::string& error);
    int Port() const { return _port; }
    boost::asio::io_context& Io() { return _io; }
    // Runs the I/O threads until Stop(); Start() runs them in the background instead.
    void Run();
    void Start();
    void Stop();

    const BackendConfig& Config() const { return _config; }
    BackendService& Service() { return _service; }
    std::atomic<int> connections{0};

private:
    void DoAccept();

    BackendConfig _config;
    BackendService& _service;
    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor;
    std::vector<std::thread> _threads;
    std::atomic<bool> _stopping{false};
    int _port = 0;
};

}  // namespace hex::backend
