/*
 * Keeps one WebSocket connection to a room service on a thread of its own and mirrors the lobby
 * and room state for the caller. Calls on RoomClient post work to that thread, where Connection
 * encodes, queues and writes frames; what it reads or reports goes as an Arrival into a queue
 * guarded by a mutex. Dispatch empties that queue on the caller's thread, updates the mirrored
 * state and then calls the listener, so nothing is noticed until it runs. Each Connect raises a
 * generation number, and arrivals carrying an older one are dropped.
 */
#include "online/net/RoomClient.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "online/net/Asio.h"
#include "online/net/RoomsAddress.h"

namespace hex::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr auto PING_EVERY = 5s;
constexpr auto REGION_PING_WAIT = 1000ms;
constexpr int REGION_PINGS = 3;

// What the connection's thread hands to the main thread.
struct Arrival {
    enum class Type { Wire, Connected, Disconnected, Regions, Log };
    Arrival(Type t, std::uint64_t g) : type(t), generation(g) {}
    Type type;
    std::uint64_t generation;
    Message message{msg::JoinLobby{}};
    // The meaning depends on the type: the joined region for Regions, the cause for Disconnected,
    // the line to log for Log.
    std::string text;
    std::vector<RegionPing> regions;
};

}  // namespace

// Null when nobody has the number. The pointer leads into members, so it must not be kept across a
// change to that list, such as a Dispatch.
const Member* RoomState::FindMember(std::int32_t number) const {
    for (const Member& m : members)
        if (m.number == number) return &m;
    return nullptr;
}

const Member* RoomState::FindNickname(const std::string& nickname) const {
    for (const Member& m : members)
        if (m.nickname == nickname) return &m;
    return nullptr;
}

// One connection, driven entirely on the client's thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Push = std::function<void(Arrival)>;
    Connection(asio::io_context& io, std::uint64_t generation, Push push)
        : _io(io), _resolver(io), _ws(io), _timer(io), _pingWait(io), _generation(generation), _push(std::move(push)) {}

    // Resolve, connect and handshake follow one another through callbacks, each holding a
    // shared_ptr that keeps the connection alive. A failure along the way goes to End and so
    // reaches the listener as a disconnection.
    void Start(const std::string& url, msg::Hello hello) {
        _hello = std::move(hello);
        if (!ParseWsUrl(url, _endpoint)) return End("BadAddress", "'" + url + "' is not a ws:// address");
        _resolver.async_resolve(_endpoint.host, _endpoint.port,
                                [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                                    if (ec) return self->End("ConnectFailed", ec.message());
                                    // Resets the stream's deadline so that the connect attempt
                                    // gets five seconds of its own, not counting the name lookup.
                                    beast::get_lowest_layer(self->_ws).expires_after(5s);
                                    beast::get_lowest_layer(self->_ws).async_connect(
                                        r, [self](beast::error_code e, const tcp::endpoint&) { self->OnConnect(e); });
                                });
    }

    void Send(const Message& m) {
        if (_ended) return;
        SendFrame(Encode(m));
    }

    void SendFrame(Bytes frame) {
        if (_ended) return;
        // Before the handshake is done frames wait in _early, because Hello has to go out first;
        // OnHandshake moves them behind it in their original order.
        if (!_open) {
            _early.push_back(std::move(frame));
            return;
        }
        _queue.push_back(std::move(frame));
        // The stream allows one write at a time. If one is running, its completion handler picks
        // this frame up from the queue.
        if (!_writing) DoWrite();
    }

    // Our own disconnection: a polite close, reported as "DisconnectByClientLogic".
    void Close() {
        if (_ended || _closing) return;
        if (!_open) return End("DisconnectByClientLogic", "");
        _closing = true;
        _closeCause = "DisconnectByClientLogic";
        _ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
            self->End(self->_closeCause, "");
        });
        // A server that never answers the close must not keep us.
        _timer.expires_after(2s);
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->End(self->_closeCause, "");
        });
    }

    // Drops the connection without a Disconnected arrival, unlike End. Setting _ended first makes
    // the handlers of the cancelled operations return without reporting. It is meant for a
    // connection being replaced or torn down, whose caller resets the state itself.
    void Abort() {
        _ended = true;
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
        _timer.cancel();
        _pingWait.cancel();
    }

private:
    void OnConnect(beast::error_code ec) {
        if (_ended) return;
        if (ec) return End("ConnectFailed", ec.message());
        // The WebSocket layer has its own timeouts from here on; the connect deadline left on the
        // TCP stream would otherwise cut a healthy connection.
        beast::get_lowest_layer(_ws).expires_never();
        beast::error_code ignored;
        // Sends small frames at once instead of letting TCP gather them. A failure to set it is
        // ignored, as the connection works without it.
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), ignored);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = 5s;
        // Silence alone does not end the connection; the regular traffic comes from
        // ScheduleKeepAlive instead of the library's own pings.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::sec_websocket_protocol, SUBPROTOCOL);
        }));
        // A message above 4 MiB fails the read, which ends the connection.
        _ws.read_message_max(4 * 1024 * 1024);
        _ws.binary(true);
        _ws.async_handshake(_endpoint.host + ":" + _endpoint.port, _endpoint.path,
                            [self = shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
    }

    void OnHandshake(beast::error_code ec) {
        if (_ended) return;
        if (ec) return End("ConnectFailed", ec.message());
        _open = true;
        // Hello must be the first frame. DoWrite can be called directly here because no write has
        // started before _open was set.
        _queue.push_back(Encode(_hello));
        for (Bytes& f : _early) _queue.push_back(std::move(f));
        _early.clear();
        DoWrite();
        DoRead();
    }

    void DoRead() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (_ended) return;
        if (ec) {
            if (_closing) return;  // our own close reports the end
            const websocket::close_reason& reason = _ws.reason();
            // The cause is picked by how much it tells: the server's close reason, then the reason
            // of the last Error message, then plain "ConnectionLost".
            if (ec == websocket::error::closed && !reason.reason.empty()) return End(std::string(reason.reason.c_str()), "");
            if (!_lastError.empty()) return End(_lastError, ec.message());
            return End("ConnectionLost", ec.message());
        }
        std::string why;
        const auto* data = static_cast<const std::uint8_t*>(_buffer.cdata().data());
        // A read completes with one whole message. Decode works on the buffer's memory, so the
        // buffer is emptied only afterwards, ready for the next read.
        std::optional<Message> m = Decode(data, _buffer.size(), &why);
        _buffer.consume(_buffer.size());
        if (!m) {
            // One unreadable message is logged and skipped; reading goes on.
            Log("the room service sent a message we cannot read: " + why);
        } else {
            Handle(std::move(*m));
        }
        DoRead();
    }

    void Handle(Message m) {
        // Welcome and Pong are used up here and never become Wire arrivals. Everything else is
        // passed on, or held until the regions are reported.
        if (auto* w = std::get_if<msg::Welcome>(&m)) {
            _region = w->region;
            StartRegionPings(w->regions);
            ScheduleKeepAlive();
            return;
        }
        if (auto* p = std::get_if<msg::Pong>(&m)) {
            OnPong(*p);
            return;
        }
        if (auto* e = std::get_if<msg::Error>(&m)) _lastError = e->reason;
        if (!_reported) {
            // Nothing reaches the main thread before "connected"; keep order.
            _held.push_back(std::move(m));
            return;
        }
        Arrival a{Arrival::Type::Wire, _generation};
        a.message = std::move(m);
        _push(std::move(a));
    }

    // Sends three pings per region and lets ReportRegions run at the earliest of three moments: at
    // once when there are no regions, when the last pong is in, or after one second. With two
    // regions, the sixth pong ends the wait.
    void StartRegionPings(const std::vector<std::string>& regions) {
        const auto now = Clock::now();
        for (const std::string& code : regions) {
            _regionOrder.push_back(code);
            for (int k = 0; k < REGION_PINGS; ++k) {
                const std::uint32_t seq = ++_seq;
                _pending[seq] = {code, now};
                Send(msg::Ping{seq, code});
            }
        }
        _pingWait.expires_after(REGION_PING_WAIT);
        _pingWait.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->ReportRegions();
        });
        if (regions.empty()) ReportRegions();
    }

    void OnPong(const msg::Pong& p) {
        auto it = _pending.find(p.seq);
        // Keep-alive pongs are not in _pending, and neither are region pongs that come after the
        // report; both are ignored.
        if (it == _pending.end()) return;
        const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - it->second.sent).count());
        // The cap matches the value given to unanswered pings, so a slow answer never ranks below
        // a missing one.
        _samples[it->second.region].push_back(std::min(ms, 1000));
        _pending.erase(it);
        if (!_reported && _pending.empty()) ReportRegions();
    }

    // Runs its body once per connection, guarded by _reported. The order of pushes matters: the
    // region list first, then Connected, then the held messages, so the listener hears of the
    // connection before any message that came over it.
    void ReportRegions() {
        if (_reported || _ended) return;
        _reported = true;
        _pingWait.cancel();
        _pending.clear();
        Arrival regions{Arrival::Type::Regions, _generation};
        regions.text = _region;
        for (const std::string& code : _regionOrder) {
            // Missing answers count as 1000 ms and the middle value is taken. Answers of 40 and 55
            // become 40, 55, 1000 and give 55; a single answer of 40 gives 1000.
            std::vector<int> s = _samples[code];
            while (s.size() < REGION_PINGS) s.push_back(1000);
            std::sort(s.begin(), s.end());
            regions.regions.push_back({code, s[s.size() / 2]});
        }
        _push(std::move(regions));
        _push(Arrival{Arrival::Type::Connected, _generation});
        for (Message& m : _held) {
            Arrival a{Arrival::Type::Wire, _generation};
            a.message = std::move(m);
            _push(std::move(a));
        }
        _held.clear();
    }

    // Each run arms the next, so the chain stops by itself once the timer is cancelled or the
    // connection is closing. The empty region marks no region, and the sequence number is not
    // stored because the pong is not measured.
    void ScheduleKeepAlive() {
        _timer.expires_after(PING_EVERY);
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->_ended || self->_closing) return;
            self->Send(msg::Ping{++self->_seq, ""});
            self->ScheduleKeepAlive();
        });
    }

    void DoWrite() {
        if (_queue.empty() || _ended || _closing) {
            _writing = false;
            return;
        }
        _writing = true;
        // The write reads straight from the front frame's memory. Adding to the back of a deque
        // leaves that frame in place, and it is popped only once the write is complete.
        _ws.async_write(asio::buffer(_queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->_writing = false;
                if (!self->_closing && !self->_ended) {
                    // The read side says why; a failed write alone also ends the connection.
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->_ws).socket().shutdown(tcp::socket::shutdown_send, ignored);
                }
                return;
            }
            self->_queue.pop_front();
            self->DoWrite();
        });
    }

    void Log(std::string text) {
        Arrival a{Arrival::Type::Log, _generation};
        a.text = std::move(text);
        _push(std::move(a));
    }

    // Every reported end passes through here, and _ended lets only the first call through, so the
    // listener gets at most one Disconnected per connection. The log line is pushed before it and
    // only when there is a detail to tell.
    void End(const std::string& cause, const std::string& detail) {
        if (_ended) return;
        _ended = true;
        _timer.cancel();
        _pingWait.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
        if (!detail.empty()) Log("room service connection ended (" + cause + "): " + detail);
        Arrival a{Arrival::Type::Disconnected, _generation};
        a.text = cause;
        _push(std::move(a));
    }

    struct PendingPing {
        std::string region;
        Clock::time_point sent;
    };

    asio::io_context& _io;
    tcp::resolver _resolver;
    websocket::stream<beast::tcp_stream> _ws;
    // _timer serves the keep-alive first and the close deadline later; _pingWait limits the wait
    // for region pongs.
    asio::steady_timer _timer, _pingWait;
    std::uint64_t _generation;
    Push _push;
    WsEndpoint _endpoint;
    msg::Hello _hello;
    beast::flat_buffer _buffer;
    std::deque<Bytes> _queue;
    std::vector<Bytes> _early;
    // _open is set once the handshake is done, _closing once our own close has begun, and _ended
    // is final. _reported means the main side has been sent Connected.
    bool _open = false, _writing = false, _closing = false, _ended = false, _reported = false;
    std::string _closeCause, _lastError, _region;
    // Shared by region pings and keep-alives, so a number is not reused between them.
    std::uint32_t _seq = 0;
    std::map<std::uint32_t, PendingPing> _pending;
    std::vector<std::string> _regionOrder;
    std::map<std::string, std::vector<int>> _samples;
    std::vector<Message> _held;
};

struct RoomClient::Impl {
    asio::io_context io;
    // Keeps io.run() from returning while there is nothing to do, such as before the first
    // Connect.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::shared_ptr<Connection> connection;  // client thread only
    std::mutex mutex;
    std::deque<Arrival> arrivals;
    // Declared last so that the queue, the mutex and io exist before the thread starts using them.
    std::thread thread;

    Impl() : thread([this] { io.run(); }) {}
    ~Impl() {
        asio::post(io, [this] {
            if (connection) connection->Abort();
            connection.reset();
        });
        work.reset();
        io.stop();
        // The thread must be out of io.run() before the members it uses are destroyed.
        thread.join();
    }

    void Push(Arrival a) {
        std::lock_guard lock(mutex);
        arrivals.push_back(std::move(a));
    }

    // Runs f on the client thread with whatever connection is current at that moment; without one,
    // f is dropped.
    template <typename F>
    void Post(F f) {
        asio::post(io, [this, f = std::move(f)]() mutable {
            if (connection) f(*connection);
        });
    }
};

RoomClient::RoomClient() : _impl(std::make_unique<Impl>()) {}

RoomClient::~RoomClient() = default;

// Resets the mirrored state at once instead of waiting for the old connection to report its end:
// Abort reports nothing, and its queued arrivals are already outdated by the new generation.
void RoomClient::Connect(const std::string& url, const std::string& region) {
    const std::uint64_t generation = ++_generation;
    _connecting = true;
    _connected = false;
    _inLobby = _inRoom = _joining = _leaveWhenJoined = false;
    _room = {};
    _rooms.clear();
    _region = region;
    msg::Hello hello{WIRE_VERSION, _gameVersion, region, _nickname};
    Impl* impl = _impl.get();
    // The raw impl pointer stays valid in the handler because Impl's destructor joins the thread
    // that runs it.
    asio::post(impl->io, [impl, generation, url, hello] {
        if (impl->connection) impl->connection->Abort();
        impl->connection = std::make_shared<Connection>(impl->io, generation, [impl](Arrival a) { impl->Push(std::move(a)); });
        impl->connection->Start(url, hello);
    });
}

// The flags stay as they are until Dispatch handles the Disconnected arrival, so the client still
// counts as connected right after this call.
void RoomClient::Disconnect() {
    if (!_connected && !_connecting) return;
    _impl->Post([](Connection& c) { c.Close(); });
}

void RoomClient::Send(Message m) {
    _impl->Post([m = std::move(m)](Connection& c) { c.Send(m); });
}

void RoomClient::JoinLobby() { Send(msg::JoinLobby{}); }

void RoomClient::CreateRoom(const std::string& name, std::uint8_t capacity, const Properties& props) {
    // Set before the reply arrives, so that LeaveRoom knows a join is under way and Apply can read
    // an Error as its failure.
    _joining = true;
    Send(msg::CreateRoom{name, capacity, props});
}

void RoomClient::JoinRoom(const std::string& name) {
    _joining = true;
    Send(msg::JoinRoom{name});
}

void RoomClient::Rejoin(const std::string& room, const std::string& token, const std::string& key) {
    _joining = true;
    // Kept because the Rejoined reply is stored without a key of its own; Apply puts this one into
    // the room state.
    _rejoinKey = key;
    Send(msg::Rejoin{room, token, key});
}

void RoomClient::LeaveRoom() {
    if (_inRoom) {
        Send(msg::LeaveRoom{});
    } else if (_joining) {
        // Still on its way in: out again as soon as it is in.
        _leaveWhenJoined = true;
    }
}
void RoomClient::LockRoom() { Send(msg::LockRoom{}); }
void RoomClient::Kick(std::int32_t number) { Send(msg::Kick{number}); }

void RoomClient::Raise(std::uint8_t code, Target target, const Bytes& content) { Send(msg::Raise{code, target, content}); }

// Takes a frame that is already encoded, skipping Encode but sharing the queue and order of Send.
void RoomClient::SendFrame(const Bytes& frame) {
    _impl->Post([frame](Connection& c) { c.SendFrame(frame); });
}

// Returns how many arrivals of the current connection were handled, log lines included.
int RoomClient::Dispatch() {
    std::deque<Arrival> batch;
    {
        std::lock_guard lock(_impl->mutex);
        // Swapping under the lock keeps it short and lets listeners run without it, so the client
        // thread can go on pushing meanwhile.
        batch.swap(_impl->arrivals);
    }
    int handled = 0;
    for (Arrival& a : batch) {
        // Tested for each arrival because a listener may call Connect in the middle of the batch;
        // the rest of the old connection's arrivals are then skipped.
        if (a.generation != _generation) continue;  // a connection we already replaced
        ++handled;
        switch (a.type) {
            case Arrival::Type::Log: Log::Warning(a.text); break;
            case Arrival::Type::Regions:
                _region = a.text;  // the server names the region it put us in
                _regions = a.regions;
                if (_listener) _listener->OnRegionList(_regions);
                break;
            case Arrival::Type::Connected:
                _connecting = false;
                _connected = true;
                if (_listener) _listener->OnConnected();
                break;
            case Arrival::Type::Disconnected:
                _connecting = _connected = false;
                _inLobby = _inRoom = _joining = _leaveWhenJoined = false;
                _room = {};
                _rooms.clear();
                if (_listener) _listener->OnDisconnected(a.text);
                break;
            case Arrival::Type::Wire: Apply(a.message); break;
        }
    }
    return handled;
}

// State is changed before the listener is called, so a callback sees the new room. Messages about
// a room's members, lock or events are dropped while not in a room.
void RoomClient::Apply(const Message& m) {
    using namespace msg;
    if (std::get_if<LobbyJoined>(&m)) {
        _inLobby = true;
        if (_listener) _listener->OnJoinedLobby();
    } else if (auto* list = std::get_if<RoomList>(&m)) {
        if (list->whole) _rooms.clear();
        for (const RoomInfo& info : list->rooms) {
            auto it = std::find_if(_rooms.begin(), _rooms.end(), [&](const RoomInfo& r) { return r.name == info.name; });
            // A capacity of 0 means the room is gone. From rooms A and B, an update with B at 0
            // and C at 4 leaves A and C.
            if (info.capacity == 0) {
                if (it != _rooms.end()) _rooms.erase(it);
            } else if (it != _rooms.end()) {
                *it = info;
            } else {
                _rooms.push_back(info);
            }
        }
        if (_listener) _listener->OnRoomList(_rooms);
    } else if (auto* joined = std::get_if<RoomJoined>(&m)) {
        _joining = false;
        _inRoom = true;
        _inLobby = false;
        _room = RoomState{joined->room, joined->capacity, joined->locked, joined->props, joined->members, joined->own,
                          joined->master};
        // The caller asked to leave while the join was under way, so the listener is not told of
        // the join; it hears OnLeftRoom when the server confirms.
        if (_leaveWhenJoined) {
            _leaveWhenJoined = false;
            Send(msg::LeaveRoom{});
            return;
        }
        if (_listener) _listener->OnJoinedRoom();
    } else if (auto* back = std::get_if<Rejoined>(&m)) {
        _joining = false;
        _inRoom = true;
        _inLobby = false;
        const RoomJoined& r = back->room;
        _room = RoomState{r.room, r.capacity, r.locked, r.props, r.members, r.own, r.master, _rejoinKey, 0, back->away};
        if (_leaveWhenJoined) {
            _leaveWhenJoined = false;
            Send(msg::LeaveRoom{});
            return;
        }
        if (_listener) _listener->OnRejoined(back->log);
    } else if (auto* key = std::get_if<RejoinKey>(&m)) {
        if (!_inRoom) return;
        _room.rejoinKey = key->key;
        _room.rejoinGrace = key->grace;
        if (_listener) _listener->OnRejoinKey(key->grace);
    } else if (auto* away = std::get_if<MemberAway>(&m)) {
        if (!_inRoom) return;
        auto& v = _room.away;
        // Removing an older entry first means a repeated notice replaces the seconds instead of
        // listing the member twice.
        v.erase(std::remove_if(v.begin(), v.end(), [&](const AwayMember& a) { return a.number == away->member.number; }), v.end());
        v.push_back({away->member.number, away->seconds});
        if (_listener) _listener->OnMemberAway(away->member, away->seconds);
    } else if (auto* mb = std::get_if<MemberBack>(&m)) {
        if (!_inRoom) return;
        auto& v = _room.away;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const AwayMember& a) { return a.number == mb->member.number; }), v.end());
        if (_listener) _listener->OnMemberBack(mb->member);
    } else if (auto* mj = std::get_if<MemberJoined>(&m)) {
        if (!_inRoom) return;
        _room.members.push_back(mj->member);
        if (_listener) _listener->OnMemberJoined(mj->member);
    } else if (auto* ml = std::get_if<MemberLeft>(&m)) {
        if (!_inRoom) return;
        auto& v = _room.members;
        v.erase(std::remove(v.begin(), v.end(), ml->member), v.end());
        auto& a = _room.away;
        // A member who leaves for good while away must vanish from this list too.
        a.erase(std::remove_if(a.begin(), a.end(), [&](const AwayMember& x) { return x.number == ml->member.number; }), a.end());
        if (_listener) _listener->OnMemberLeft(ml->member);
    } else if (auto* mc = std::get_if<MasterChanged>(&m)) {
        if (!_inRoom) return;
        _room.master = mc->number;
        if (_listener) _listener->OnMasterChanged(mc->number);
    } else if (std::get_if<RoomLocked>(&m)) {
        if (!_inRoom) return;
        _room.locked = true;
        if (_listener) _listener->OnRoomLocked();
    } else if (auto* left = std::get_if<RoomLeft>(&m)) {
        _inRoom = false;
        _room = {};
        if (_listener) _listener->OnLeftRoom(left->reason);
    } else if (auto* ev = std::get_if<Event>(&m)) {
        if (!_inRoom) return;
        if (_listener) _listener->OnEvent(ev->code, ev->sender, ev->content);
    } else if (auto* err = std::get_if<Error>(&m)) {
        // An Error while a join is pending is taken as the answer to it. Clearing _leaveWhenJoined
        // keeps the withdrawn request from ending the next join.
        if (_joining && !_inRoom) {
            _joining = false;
            _leaveWhenJoined = false;
            if (_listener) _listener->OnJoinFailed(err->reason, err->text);
        } else if (_listener) {
            _listener->OnError(err->reason, err->text);
        }
    }
}

}  // namespace hex::net
