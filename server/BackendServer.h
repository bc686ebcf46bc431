#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendConfig.h"
#include "BackendService.h"
#include "Listener.h"
#include "online/net/Asio.h"

// The backend's HTTP front: JSON requests under /v1 read by Beast, answered by the service.
namespace hex::backend {

class BackendServer {
public:
    BackendServer(BackendConfig config, BackendService& service);
    ~BackendServer();

    bool Listen(std::string& error);
    int Port() const { return _listener.Port(); }
    boost::asio::io_context& Io() { return _io; }
    // Runs the I/O threads until Stop(); Start() runs them in the background instead.
    void Run();
    void Start();
    void Stop();

    const BackendConfig& Config() const { return _config; }
    BackendService& Service() { return _service; }
    std::atomic<int> connections{0};

private:
    void Accept();

    BackendConfig _config;
    BackendService& _service;
    boost::asio::io_context _io;
    std::atomic<bool> _stopping{false};
    server::Listener _listener{_io, "backend", _stopping};
    std::vector<std::thread> _threads;
};

}  // namespace hex::backend
