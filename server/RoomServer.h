#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Listener.h"
#include "ServerConfig.h"
#include "online/net/Asio.h"
#include "online/net/RoomWire.h"

// The room service: lobby, room list, rooms with capacity and custom properties, a master
// member, kick, lock, and events relayed in one order to a room's members.
// Every connection runs on its own strand, every room on its own; a region is a room namespace
// whose directory sits behind one mutex.
namespace hex::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Frame = std::shared_ptr<const Bytes>;

Frame MakeFrame(const net::Message& m);

class Server;
class Room;

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, Server& server, bool overCapacity);
    ~Session();
    void Start();

    // Thread-safe: each posts to the session's strand.
    void Send(Frame frame);
    // Delivered only while the session is still in `room` (a member that left gets nothing more).
    void SendFromRoom(const Room* room, Frame frame);
    // `after` (if any) follows the answer: the member's rejoin key.
    void Joined(std::shared_ptr<Room> room, Frame joined, Frame after = nullptr);
    void JoinRefused(Frame error);
    // Out of `room` with RoomLeft `reason` ("Kicked", or "Replaced" by a newer link).
    void Kicked(const Room* room, const char* reason = "Kicked");
    void Shutdown();
    // Closes the socket without a closing handshake.
    void Abort();

    // Set by Hello before the session can reach any room; read-only afterwards.
    const std::string& Nickname() const { return _nickname; }
    const std::string& Peer() const { return _peer; }

private:
    void OnHttp(beast::error_code ec);
    void OnAccept(beast::error_code ec);
    void DoRead();
    void OnRead(beast::error_code ec, std::size_t n);
    void Handle(const net::Message& m);
    void Enqueue(Frame frame);
    void DoWrite();
    void OnWrite(beast::error_code ec);
    void Tick();
    // Error to the peer, then close with that reason; logged.
    void Fail(const std::string& reason, websocket::close_code code, const std::string& text);
    void Refuse(const std::string& reason, const std::string& text);
    void StartClose();
    void Finish();
    bool AllowMessage();

    websocket::stream<beast::tcp_stream> _ws;
    Server& _server;
    bool _overCapacity;
    std::string _peer;
    beast::flat_buffer _buffer;
    beast::http::request<beast::http::string_body> _request;
    asio::steady_timer _timer;

    std::deque<Frame> _queue;
    std::size_t _queued = 0;
    bool _writing = false;
    bool _open = false;      // the WebSocket handshake is done
    bool _closing = false;   // a close was started: nothing more is handled
    bool _finished = false;
    Clock::time_point _closeDeadline{};
    bool _closeStarted = false;
    websocket::close_reason _closeReason;

    bool _hello = false;
    std::string _nickname;
    std::string _region;
    bool _inLobby = false;
    bool _joining = false;
    std::shared_ptr<Room> _room;

    Clock::time_point _started, _lastHeard;
    double _tokens;
    Clock::time_point _refilled;
    std::deque<Clock::time_point> _creations;
};

class Region;

class Room : public std::enable_shared_from_this<Room> {
public:
    Room(Server& server, Region& region, net::msg::CreateRoom setup, std::uint64_t order);
    using Strand = asio::strand<asio::io_context::executor_type>;

    const std::string& Name() const { return _setup.name; }
    std::uint64_t Order() const { return _order; }

    // Run on the room's strand.
    void AddCreator(std::shared_ptr<Session> s);
    void Join(std::shared_ptr<Session> s);
    void Leave(std::shared_ptr<Session> s);
    void Lock(std::shared_ptr<Session> s);
    void Kick(std::shared_ptr<Session> s, std::int32_t number);
    void Relay(std::shared_ptr<Session> s, net::msg::Raise raise);
    // The link of `s` ended without a leave: away in a locked room, else gone.
    void Dropped(std::shared_ptr<Session> s);
    void Rejoin(std::shared_ptr<Session> s, net::msg::Rejoin rejoin);

    Strand& GetStrand() { return _strand; }

private:
    struct Seat {
        std::int32_t number;
        std::string nickname;
        std::shared_ptr<Session> session;  // none while away
        std::string key;                   // the rejoin key: never logged
        Clock::time_point awayUntil{};
        net::Member AsMember() const { return {number, nickname}; }
    };
    const Seat* Find(const Session* s) const;
    void Broadcast(const net::Message& m, const Session* except);
    void Remove(std::size_t index);
    void Publish();
    net::msg::RoomJoined JoinedFor(std::int32_t own) const;
    Seat& Add(std::shared_ptr<Session> s);
    net::msg::RejoinKey KeyFor(const Seat& seat) const;
    void Record(std::uint8_t code, const Seat& sender, const Bytes& content);
    void EndRejoining(const char* why);
    void ArmAwayTimer();
    void AwayTimeUp();

    Server& _server;
    Region& _region;
    Strand _strand;
    net::msg::CreateRoom _setup;
    std::uint64_t _order;
    std::vector<Seat> _members;  // join order
    std::int32_t _next = 1;
    std::int32_t _master = 0;
    bool _locked = false;
    bool _gone = false;
    // Since the lock: what a member coming back needs to rebuild the battle.
    std::vector<net::LogEntry> _log;
    std::size_t _logBytes = 0;
    std::uint32_t _seq = 0;
    bool _rejoinOff = false;
    asio::steady_timer _awayTimer;
};

class Region {
public:
    Region(Server& server, std::string code) : _server(server), _code(std::move(code)) {}
    const std::string& Code() const { return _code; }

    // Called on the session's strand.
    enum class CreateResult { Created, NameTaken, TooMany };
    CreateResult Create(std::shared_ptr<Session> s, net::msg::CreateRoom setup, std::shared_ptr<Room>& out);
    std::shared_ptr<Room> Find(const std::string& name);
    void EnterLobby(std::shared_ptr<Session> s);
    void LeaveLobby(const Session* s);

    // A room's listing changed (from its strand); gone rooms leave the directory.
    void Update(const Room* room, net::RoomInfo info, bool listed, bool gone);
    std::size_t RoomCount();

private:
    struct Listing {
        std::uint64_t order;
        net::RoomInfo info;
        bool listed;
    };
    Server& _server;
    std::string _code;
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<Room>> _rooms;
    std::map<const Room*, Listing> _listings;
    std::map<const Session*, std::weak_ptr<Session>> _lobby;
    std::uint64_t _nextOrder = 1;
};

class Server {
public:
    Server(RoomsConfig config);
    // Binds and listens; false with `error` when the address cannot be used.
    bool Listen(std::string& error);
    unsigned short Port() const { return _listener.Port(); }
    // Runs the I/O threads until Stop() has closed every connection.
    void Run();
    // Thread-safe: every connection gets "ServerShutdown" and is closed; Run() then returns.
    void Stop();

    const Limits& GetLimits() const { return _config.limits; }
    const RoomsConfig& Config() const { return _config; }
    Region* FindRegion(const std::string& code);
    asio::io_context& Io() { return _io; }

    void Register(const std::shared_ptr<Session>& s);
    void Unregister(const Session* s);

private:
    void Accept();

    RoomsConfig _config;
    asio::io_context _io;
    std::atomic<bool> _stopping{false};
    server::Listener _listener{_io, "rooms", _stopping};
    std::map<std::string, std::unique_ptr<Region>> _regions;
    std::mutex _mutex;
    std::map<const Session*, std::weak_ptr<Session>> _sessions;
    std::atomic<int> _connections{0};
    std::unique_ptr<asio::steady_timer> _stopTimer;

    friend class Session;
};

}  // namespace hex::rooms
