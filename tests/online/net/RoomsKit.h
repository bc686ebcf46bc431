#pragma once
// Test kit for the room service: the ctest fixture's server, servers of our own, and a raw
// WebSocket client that speaks the wire exactly as told (also badly).
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "online/net/Asio.h"
#include "online/net/RoomWire.h"

namespace hex::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

// The port of the server that ctest started as a fixture.
int FixturePort();
std::string FixtureUrl();
// What the fixture's server has logged so far.
std::string FixtureLog();
// A name no other test (or test process) uses.
std::string Unique(const std::string& prefix);

// A hexpanse-server process of a test's own, with a config of its own.
class ServerProcess {
public:
    // `limits` is the JSON object of the "limits" section; `port` 0 picks one; `rooms` adds
    // keys of the "rooms" section (`"key": value, ` each).
    explicit ServerProcess(const std::string& limits = "{}", int port = 0, const std::string& rooms = "");
    ~ServerProcess();
    bool Running() const { return _pid > 0; }
    int Port() const { return _port; }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(_port) + "/"; }
    void Kill();           // SIGKILL
    int Terminate();       // SIGTERM, returns the exit status (or -signal)
    void SendTerm();       // SIGTERM without waiting
    int Wait();            // the exit status (or -signal)
    std::string Log() const;  // what it wrote on stderr

private:
    int _pid = -1;
    int _port = 0;
    std::string _dir;
};

ServerProcess& OwnServer();

class RawClient {
public:
    RawClient() = default;
    ~RawClient();
    // TCP and the WebSocket handshake (with our subprotocol unless told otherwise).
    bool Open(int port, bool subprotocol = true);
    // Open, Hello, Welcome.
    bool Hello(int port, const std::string& nickname, const std::string& region = "eu");

    void Send(const net::Message& m) { SendFrame(net::Encode(m)); }
    void SendFrame(const Bytes& frame, bool text = false);
    // The next message within `wait`; none on timeout or when the connection ended.
    std::optional<net::Message> Read(std::chrono::milliseconds wait = 3000ms);
    // Reads until a message of type T (others skipped); none when it does not come.
    template <typename T>
    std::optional<T> Await(std::chrono::milliseconds wait = 3000ms) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            auto m = Read(left);
            if (!m) return std::nullopt;
            if (auto* t = std::get_if<T>(&*m)) return *t;
        }
    }
    // Nothing arrives within `wait` (and the connection stays open).
    bool Quiet(std::chrono::milliseconds wait = 300ms);
    // Waits for the end of the connection; true when it ended.
    bool AwaitClose(std::chrono::milliseconds wait = 5000ms);
    bool Closed() const { return _closed; }
    // The link just ends: no closing handshake, as when a phone loses its network.
    void Drop();
    int CloseCode() const { return static_cast<int>(_reason.code); }
    std::string CloseReason() const { return std::string(_reason.reason.c_str()); }
    std::string Subprotocol() const { return _subprotocol; }
    // Creates a room and waits for it (and the rejoin key after it); own number on success,
    // 0 otherwise.
    std::int32_t Create(const std::string& room, std::uint8_t capacity = 4, std::string* key = nullptr);
    std::int32_t Join(const std::string& room, std::string* key = nullptr);
    websocket::stream<beast::tcp_stream>& Stream() { return _ws; }

private:
    void StartRead();
    std::int32_t Entered(std::string* key);
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds wait);

    asio::io_context _io;
    websocket::stream<beast::tcp_stream> _ws{_io};
    beast::flat_buffer _buffer;
    std::deque<net::Message> _inbox;
    bool _reading = false, _closed = false, _open = false;
    websocket::close_reason _reason;
    std::string _subprotocol;
};

// Pumps `dispatch` until `done` holds or `wait` passes.
bool Until(const std::function<void()>& dispatch, const std::function<bool()>& done,
           std::chrono::milliseconds wait = 5000ms);

}  // namespace hex::test
