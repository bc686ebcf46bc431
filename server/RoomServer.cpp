/*
 * Accepts WebSocket clients, seats them in named rooms grouped by region and relays events between
 * members. A Session reads one message at a time, wants Hello first, and posts room work to the
 * Room's strand; the Room posts its answers back to the session's executor, so neither changes the
 * other's state directly. Rooms report changes to their Region, which keeps the lobby list under a
 * mutex. A locked room logs what everyone heard, and a dropped member can retake its seat with its
 * key and receive that log. Session and Room state has no lock, so each needs its handlers run one
 * at a time.
 */
#include "RoomServer.h"

#include <algorithm>
#include <random>

#include "base/Log.h"
#include "online/net/Utf8.h"

namespace hex::rooms {

namespace http = beast::http;
using namespace std::chrono_literals;

// The encoded bytes are shared and const, so a broadcast encodes once and many sessions can queue
// the same frame without copying it.
Frame MakeFrame(const net::Message& m) { return std::make_shared<const Bytes>(net::Encode(m)); }

namespace {

Frame ErrorFrame(const std::string& reason, const std::string& text) { return MakeFrame(net::msg::Error{reason, text}); }

// 128 random bits as hex: a member's proof that a seat is its own.
std::string NewRejoinKey() {
    // Four 32-bit draws give eight digits each, so a key has 32 characters. Digits come out lowest
    // first: a draw of 0x1234abcd is written "dcba4321", which does not matter as the key is only
    // ever compared as text.
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t v = device();
        for (int b = 0; b < 8; ++b) key += digits[(v >> (b * 4)) & 0xF];
    }
    return key;
}

// Compares all of both, so the time taken says nothing about where a guess went wrong.
bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // A differing pair of bytes leaves a set bit in diff that no later pair can clear, so only a
    // full match ends at 0.
    unsigned char diff = 0;
    for (std::size_t k = 0; k < a.size(); ++k) diff |= static_cast<unsigned char>(a[k] ^ b[k]);
    return diff == 0;
}

// Matches whole tokens, case-sensitively, after trimming spaces. For "a, b" the first pass takes
// "a" and sets pos to 2, the second takes " b", trims it to "b" and sets pos to 5, past the size
// of 4, which ends the loop.
bool OffersSubprotocol(std::string_view header) {
    // A comma-separated list of tokens.
    std::size_t pos = 0;
    // The bound is inclusive because pos may equal the size after a trailing comma or for an empty
    // header; substr accepts that and yields an empty token.
    while (pos <= header.size()) {
        std::size_t end = header.find(',', pos);
        if (end == std::string_view::npos) end = header.size();
        std::string_view token = header.substr(pos, end - pos);
        while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
        while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
        if (token == net::SUBPROTOCOL) return true;
        pos = end + 1;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Session

Session::Session(tcp::socket&& socket, Server& server, bool overCapacity)
    : _ws(std::move(socket)), _server(server), _overCapacity(overCapacity), _timer(_ws.get_executor()) {
    beast::error_code ec;
    const auto ep = beast::get_lowest_layer(_ws).socket().remote_endpoint(ec);
    _peer = ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
    // Small messages that must not wait for the peer's delayed acknowledgement.
    beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), ec);
    // The bucket starts full, so a new connection may send a whole burst at once. AllowMessage
    // refills it from _refilled.
    _tokens = server.GetLimits().messageBurst;
    _started = _lastHeard = _refilled = Clock::now();
}

Session::~Session() = default;

// Kept apart from the constructor because shared_from_this needs a shared_ptr that already owns
// the session. Each pending handler holds such a pointer, which keeps the session alive until its
// last operation completes.
void Session::Start() {
    asio::dispatch(_ws.get_executor(), [self = shared_from_this()] {
        // Limits how long a client may take to send its HTTP request; OnHttp lifts this limit once
        // the request is in.
        beast::get_lowest_layer(self->_ws).expires_after(5s);
        http::async_read(self->_ws.next_layer(), self->_buffer, self->_request,
                         [self](beast::error_code ec, std::size_t) { self->OnHttp(ec); });
    });
}

void Session::OnHttp(beast::error_code ec) {
    if (ec || !websocket::is_upgrade(_request)) {
        if (!ec) Log::Info("rooms: " + _peer + ": not a WebSocket upgrade");
        Finish();
        return;
    }
    const bool subprotocol = OffersSubprotocol(std::string_view(_request[http::field::sec_websocket_protocol].data(), _request[http::field::sec_websocket_protocol].size()));
    // The WebSocket layer keeps its own timeouts, so the TCP stream's timer must be off before the
    // handshake. Idle timeout and pings are off too, since Tick watches for silence by _lastHeard.
    beast::get_lowest_layer(_ws).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = 5s;
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    _ws.set_option(timeouts);
    _ws.set_option(websocket::stream_base::decorator([subprotocol](websocket::response_type& res) {
        res.set(http::field::server, "hexpanse-server");
        if (subprotocol) res.set(http::field::sec_websocket_protocol, net::SUBPROTOCOL);
    }));
    // Our own check refuses a frame over the limit with a reason; this is only a backstop.
    _ws.read_message_max(std::max<std::size_t>(_server.GetLimits().maxFrame * 4, 64 * 1024));
    _ws.binary(true);
    _ws.async_accept(_request, [self = shared_from_this(), subprotocol](beast::error_code e) {
        // A missing subprotocol is refused only after the upgrade is accepted, because the reason
        // travels as an error frame and a close code, and both need an open WebSocket. If OnAccept
        // has already failed the session for capacity, this second Fail does nothing.
        if (!e && !subprotocol) {
            self->_open = true;
            self->OnAccept(e);
            self->Fail("ProtocolError", websocket::close_code::protocol_error,
                       std::string("the subprotocol ") + net::SUBPROTOCOL + " is required");
            return;
        }
        self->OnAccept(e);
    });
}

void Session::OnAccept(beast::error_code ec) {
    if (ec) {
        Finish();
        return;
    }
    _open = true;
    // The buffer also served the HTTP read. Leftover bytes would be taken for the start of the
    // first message, so it is emptied before DoRead.
    _buffer.consume(_buffer.size());
    _started = _lastHeard = _refilled = Clock::now();
    // Starts the timer chain before the capacity check, because a refused connection also relies
    // on Tick to enforce its close deadline.
    Tick();
    if (_overCapacity) {
        Fail("TooManyConnections", websocket::close_code::try_again_later, "the server is full");
        return;
    }
    DoRead();
}

void Session::DoRead() {
    // Reads at most 4096 bytes at a time, so OnRead can check the size while a long message is
    // still arriving. Only one read is pending at once: the next starts after the current piece
    // has been handled.
    _ws.async_read_some(_buffer, 4096,
                        [self = shared_from_this()](beast::error_code ec, std::size_t n) { self->OnRead(ec, n); });
}

void Session::OnRead(beast::error_code ec, std::size_t) {
    if (ec) {
        // While our own close runs, its completion ends the session.
        if (!_closing) Finish();
        return;
    }
    if (_closing) return;
    const Limits& limits = _server.GetLimits();
    _lastHeard = Clock::now();
    // The buffer holds everything received so far of the current message, so an oversized one is
    // refused before it is complete. A message of exactly maxFrame bytes passes.
    if (_buffer.size() > limits.maxFrame) {
        Fail("MessageTooBig", websocket::close_code::too_big,
             "a message may hold at most " + std::to_string(limits.maxFrame) + " bytes");
        return;
    }
    if (!_ws.is_message_done()) {
        DoRead();
        return;
    }
    if (_ws.got_text()) {
        Fail("ProtocolError", websocket::close_code::protocol_error, "messages are binary frames");
        return;
    }
    std::string why;
    const auto* data = static_cast<const std::uint8_t*>(_buffer.cdata().data());
    // Decoding must come before consume, as data points into the buffer.
    std::optional<net::Message> m = net::Decode(data, _buffer.size(), &why);
    _buffer.consume(_buffer.size());
    // The token is taken before the decode result is looked at, so malformed messages count
    // against the rate as well, and a client over its rate hears RateLimited even if the message
    // was also malformed.
    if (!AllowMessage()) {
        Fail("RateLimited", websocket::close_code::policy_error,
             "more than " + std::to_string(static_cast<int>(limits.messagesPerSecond)) + " messages a second");
        return;
    }
    if (!m) {
        Fail("ProtocolError", websocket::close_code::protocol_error, why);
        return;
    }
    Handle(*m);
    if (!_closing) DoRead();
}

// A token bucket: time refills it up to messageBurst and each message costs one token. At 10
// messages a second, a bucket at 0.4 gains 0.5 in 50 ms and stands at 0.9, so the message is
// refused; after 60 ms it reaches 1.0 and passes.
bool Session::AllowMessage() {
    const Limits& limits = _server.GetLimits();
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - _refilled).count();
    _refilled = now;
    _tokens = std::min(limits.messageBurst, _tokens + elapsed * limits.messagesPerSecond);
    if (_tokens < 1.0) return false;
    _tokens -= 1.0;
    return true;
}

// Runs on the session's executor. Refuse answers a request that cannot be met and leaves the
// connection open, while Fail closes it. Room operations are posted to the room's strand with self
// captured, so the session outlives the request.
void Session::Handle(const net::Message& m) {
    using namespace net::msg;
    auto self = shared_from_this();
    if (!_hello) {
        const auto* hello = std::get_if<Hello>(&m);
        if (!hello) {
            Fail("ProtocolError", websocket::close_code::protocol_error, "the first message must be Hello");
            return;
        }
        if (hello->wire != net::WIRE_VERSION) {
            Fail("VersionMismatch", websocket::close_code::protocol_error,
                 "wire version " + std::to_string(hello->wire) + " is not spoken here");
            return;
        }
        // No region named: the first the server hosts.
        const std::string code = hello->region.empty() ? _server.Config().regions.front() : hello->region;
        Region* region = _server.FindRegion(code);
        if (!region) {
            Fail("UnknownRegion", websocket::close_code::policy_error, "no region '" + hello->region + "'");
            return;
        }
        if (!net::Utf8NameOk(hello->nickname, 1, 16)) {
            Fail("BadNickname", websocket::close_code::policy_error,
                 "a nickname is 1 to 16 characters without control characters");
            return;
        }
        // Set only after every check has passed. From here on a second Hello is an error and
        // _region names a hosted region, which is why the lookup below is used without a null
        // check.
        _hello = true;
        _nickname = hello->nickname;
        _region = code;
        Welcome w;
        w.region = _region;
        w.regions = _server.Config().regions;
        Enqueue(MakeFrame(w));
        return;
    }
    Region* region = _server.FindRegion(_region);
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Hello>) {
                Fail("ProtocolError", websocket::close_code::protocol_error, "a second Hello");
            } else if constexpr (std::is_same_v<T, Ping>) {
                // Answers for any hosted region, not only the client's own, and echoes the region
                // as sent. A ping for an unknown region gets no reply, though it still counts as a
                // sign of life in OnRead.
                if (x.region.empty() || _server.FindRegion(x.region)) Enqueue(MakeFrame(Pong{x.seq, x.region}));
            } else if constexpr (std::is_same_v<T, JoinLobby>) {
                // _joining covers the time between asking a room for a seat and its answer, while
                // _room is still null. Without it, a client could send a second request in that
                // gap and end up with two seats.
                if (_room || _joining) {
                    Refuse("AlreadyInRoom", "leave the room before joining the lobby");
                    return;
                }
                _inLobby = true;
                region->EnterLobby(self);
            } else if constexpr (std::is_same_v<T, CreateRoom>) {
                if (_room || _joining) return Refuse("AlreadyInRoom", "a connection is in one room at a time");
                if (!net::Utf8NameOk(x.name, 1, 40))
                    return Refuse("BadName", "a room name is 1 to 40 characters without control characters");
                if (x.capacity < 1 || x.capacity > 12) return Refuse("BadCapacity", "a room holds 1 to 12 members");
                if (x.props.size() > 16) return Refuse("TooManyProperties", "a room has at most 16 properties");
                const auto now = Clock::now();
                while (!_creations.empty() && now - _creations.front() > 60s) _creations.pop_front();
                const int perMinute = _server.GetLimits().roomsPerMinute;
                // A sliding window over the last 60 seconds. With a limit of 5, a sixth attempt
                // inside the window closes the connection instead of being refused.
                if (static_cast<int>(_creations.size()) >= perMinute) {
                    Fail("RateLimited", websocket::close_code::policy_error,
                         "more than " + std::to_string(perMinute) + " rooms created in a minute");
                    return;
                }
                // Counted before the region decides, so attempts that end in NameTaken use up the
                // allowance too.
                _creations.push_back(now);
                std::shared_ptr<Room> room;
                switch (region->Create(self, x, room)) {
                    case Region::CreateResult::NameTaken:
                        return Refuse("NameTaken", "a room named '" + x.name + "' exists");
                    case Region::CreateResult::TooMany:
                        return Fail("TooManyRooms", websocket::close_code::try_again_later,
                                    "the region holds its most rooms");
                    case Region::CreateResult::Created: break;
                }
                // The room may already be seating its creator on another thread. Its answer is
                // posted to this session's executor, so it runs after this handler and clears the
                // flag set here.
                _joining = true;
                if (_inLobby) region->LeaveLobby(this);
                _inLobby = false;
            } else if constexpr (std::is_same_v<T, JoinRoom>) {
                if (_room || _joining) return Refuse("AlreadyInRoom", "a connection is in one room at a time");
                std::shared_ptr<Room> room = region->Find(x.name);
                if (!room) return Refuse("RoomUnknown", "no room named '" + x.name + "'");
                _joining = true;
                // The room is found here but judged on its own strand: it may lock, fill up or
                // empty before Join runs, so Join checks all of that again.
                asio::post(room->GetStrand(), [room, self] { room->Join(self); });
            } else if constexpr (std::is_same_v<T, Rejoin>) {
                if (_room || _joining) return Refuse("AlreadyInRoom", "a connection is in one room at a time");
                std::shared_ptr<Room> room = region->Find(x.room);
                if (!room) return Refuse("RoomUnknown", "no room named '" + x.room + "'");
                _joining = true;
                if (_inLobby) region->LeaveLobby(this);
                _inLobby = false;
                asio::post(room->GetStrand(), [room, self, rejoin = x]() mutable { room->Rejoin(self, std::move(rejoin)); });
            } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                if (!_room) return Refuse("NotInRoom", "not in a room");
                // Letting go of _room at once makes SendFromRoom discard frames the old room still
                // has on the way, so nothing from it follows RoomLeft. The local pointer keeps the
                // room alive until Leave has run.
                std::shared_ptr<Room> room = std::move(_room);
                _room.reset();
                asio::post(room->GetStrand(), [room, self] { room->Leave(self); });
                Enqueue(MakeFrame(RoomLeft{"Left"}));
            } else if constexpr (std::is_same_v<T, LockRoom>) {
                if (!_room) return Refuse("NotInRoom", "not in a room");
                auto room = _room;
                asio::post(room->GetStrand(), [room, self] { room->Lock(self); });
            } else if constexpr (std::is_same_v<T, Kick>) {
                if (!_room) return Refuse("NotInRoom", "not in a room");
                auto room = _room;
                const std::int32_t number = x.number;
                asio::post(room->GetStrand(), [room, self, number] { room->Kick(self, number); });
            } else if constexpr (std::is_same_v<T, Raise>) {
                if (!_room) return Refuse("NotInRoom", "not in a room");
                // Raised codes share the log's code field with the room's own MASTER and LEFT
                // entries, so clients are kept out of the service's range.
                if (x.code >= 200) return Refuse("ReservedCode", "event codes 200 and above belong to the service");
                auto room = _room;
                asio::post(room->GetStrand(), [room, self, raise = x]() mutable { room->Relay(self, std::move(raise)); });
            } else {
                Fail("ProtocolError", websocket::close_code::protocol_error,
                     std::string(net::KindName(net::KindOf(m))) + " is sent by the server, not to it");
            }
        },
        m);
}

// Callable from any thread: the queue is touched only inside the posted handler. Region calls this
// while holding its mutex, which works because post does not run the handler inline.
void Session::Send(Frame frame) {
    asio::post(_ws.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
        self->Enqueue(std::move(frame));
    });
}

void Session::SendFromRoom(const Room* room, Frame frame) {
    asio::post(_ws.get_executor(), [self = shared_from_this(), room, frame = std::move(frame)]() mutable {
        // Drops frames that were posted before the session left or was removed from that room. The
        // raw pointer is only compared and not followed, so the room need not exist any more.
        if (self->_room.get() == room) self->Enqueue(std::move(frame));
    });
}

// Completes a create, join or rejoin. The room posts this before any later broadcast, so the
// client receives the room's state first, then `after`, then the events that follow.
void Session::Joined(std::shared_ptr<Room> room, Frame joined, Frame after) {
    asio::post(_ws.get_executor(), [self = shared_from_this(), room = std::move(room), joined = std::move(joined),
                                    after = std::move(after)] {
        self->_joining = false;
        if (self->_finished || self->_closing) {
            // The session ended while the request was under way. Finish had no _room to notify
            // then, so the room learns of it here; otherwise the seat would stay held by a dead
            // connection.
            asio::post(room->GetStrand(), [room, self] { room->Dropped(self); });
            return;
        }
        self->_room = room;
        self->Enqueue(joined);
        if (after) self->Enqueue(after);
    });
}

void Session::JoinRefused(Frame error) {
    asio::post(_ws.get_executor(), [self = shared_from_this(), error = std::move(error)] {
        self->_joining = false;
        self->Enqueue(error);
    });
}

// The pointer in reason is kept until the posted handler runs, so it must be a string literal or
// live equally long.
void Session::Kicked(const Room* room, const char* reason) {
    asio::post(_ws.get_executor(), [self = shared_from_this(), room, reason] {
        // The client may have left, or be in another room by now; a late kick from the old room
        // must not take it out of the new one.
        if (self->_room.get() != room) return;
        self->_room.reset();
        self->Enqueue(MakeFrame(net::msg::RoomLeft{reason}));
    });
}

void Session::Shutdown() {
    asio::post(_ws.get_executor(), [self = shared_from_this()] {
        // Before the WebSocket handshake is done no frame can be sent, so the connection is simply
        // ended.
        if (!self->_open) {
            self->Finish();
            return;
        }
        self->Fail("ServerShutdown", websocket::close_code::going_away, "the server is shutting down");
    });
}

void Session::Abort() {
    asio::post(_ws.get_executor(), [self = shared_from_this()] { self->Finish(); });
}

void Session::Refuse(const std::string& reason, const std::string& text) {
    Log::Info("rooms: " + _peer + " " + _nickname + ": refused " + reason + ": " + text);
    Enqueue(ErrorFrame(reason, text));
}

// Begins an orderly close: frames already queued go out first, then the error, then the close
// handshake. Only the first failure counts, as later calls return at once. From here Enqueue
// accepts nothing more and OnRead stops reading.
void Session::Fail(const std::string& reason, websocket::close_code code, const std::string& text) {
    if (_closing || _finished) return;
    Log::Warning("rooms: " + _peer + " " + (_nickname.empty() ? "-" : _nickname) + ": closed " + reason + ": " + text);
    if (reason == "SlowConsumer") {
        // The peer reads nothing: what it has not started to receive goes with the connection.
        while (_queue.size() > (_writing ? 1u : 0u)) {
            // The loop above keeps the front frame while a write is running, because async_write
            // still reads from its bytes.
            _queued -= _queue.back()->size();
            _queue.pop_back();
        }
    } else {
        Frame error = ErrorFrame(reason, text);
        // Added directly rather than through Enqueue, so the explanation is sent even when the
        // queue is near maxQueue.
        _queued += error->size();
        _queue.push_back(error);
    }
    _closing = true;
    // Covers both the remaining writes and the close handshake. Tick ends the connection once this
    // passes, so an unresponsive peer cannot hold it open.
    _closeDeadline = Clock::now() + 6s;
    _closeReason = websocket::close_reason(code, reason);
    // With a write running, OnWrite carries on with the queue and starts the close when it is
    // empty. The queue can be empty here only after SlowConsumer cleared it.
    if (!_writing) {
        if (!_queue.empty()) {
            DoWrite();
        } else {
            StartClose();
        }
    }
}

void Session::StartClose() {
    if (_closeStarted || _finished) return;
    _closeStarted = true;
    _ws.async_close(_closeReason, [self = shared_from_this()](beast::error_code) { self->Finish(); });
}

void Session::Enqueue(Frame frame) {
    if (_finished || _closing || !_open) return;
    const Limits& limits = _server.GetLimits();
    // _queued includes the frame being written. With a maxQueue of 1000 and 900 bytes waiting, a
    // frame of 100 still fits, while one of 150 closes the connection.
    if (_queued + frame->size() > limits.maxQueue) {
        Fail("SlowConsumer", websocket::close_code::policy_error,
             "more than " + std::to_string(limits.maxQueue) + " bytes wait to be sent");
        return;
    }
    _queued += frame->size();
    _queue.push_back(std::move(frame));
    if (!_writing) DoWrite();
}

void Session::DoWrite() {
    // Only one write may run on a WebSocket stream at a time, and _writing guards that. The frame
    // stays at the front of the queue until OnWrite, which keeps its bytes alive for the whole
    // write.
    _writing = true;
    _ws.async_write(asio::buffer(*_queue.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
}

void Session::OnWrite(beast::error_code ec) {
    _writing = false;
    if (ec) {
        Finish();
        return;
    }
    _queued -= _queue.front()->size();
    _queue.pop_front();
    if (!_queue.empty()) {
        DoWrite();
    } else if (_closing) {
        StartClose();
    }
}

void Session::Tick() {
    if (_finished) return;
    const auto now = Clock::now();
    const Limits& limits = _server.GetLimits();
    // While closing, only the deadline matters. The Hello and silence limits are skipped, as
    // OnRead no longer refreshes _lastHeard.
    if (_closing) {
        if (now > _closeDeadline) {
            Finish();
            return;
        }
    } else if (!_hello && now - _started > std::chrono::milliseconds(limits.helloTimeoutMs)) {
        Fail("Timeout", websocket::close_code::policy_error, "no Hello in time");
    } else if (now - _lastHeard > std::chrono::milliseconds(limits.silenceTimeoutMs)) {
        Fail("Timeout", websocket::close_code::policy_error, "silent for too long");
    }
    // Armed again even after a Fail above, because the close deadline is checked here too. Limits
    // are therefore noticed up to about 250 ms late.
    _timer.expires_after(250ms);
    _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->Tick();
    });
}

// Ends the session for good and may be reached from several paths, so only the first call acts.
// Closing the socket makes pending operations complete with an error; their handlers find
// _finished set and release the session.
void Session::Finish() {
    if (_finished) return;
    _finished = true;
    beast::error_code ignored;
    _timer.cancel();
    if (_room) {
        auto room = std::move(_room);
        _room.reset();
        // Reported as Dropped, not Leave, so a locked room can hold the seat for the grace period.
        asio::post(room->GetStrand(), [room, self = shared_from_this()] { room->Dropped(self); });
    }
    if (_inLobby) {
        if (Region* region = _server.FindRegion(_region)) region->LeaveLobby(this);
        _inLobby = false;
    }
    beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(_ws).socket().close(ignored);
    _queue.clear();
    _queued = 0;
    _server.Unregister(this);
}

// ---------------------------------------------------------------------------------------------
// Room

namespace {
// Bytes an entry adds to the log (and to a rejoin answer).
std::size_t EntrySize(const net::LogEntry& e) { return 16 + e.sender.nickname.size() + e.content.size(); }
}  // namespace

// The room starts without members; Region::Create posts AddCreator to fill the first seat. The
// away timer runs on the strand, so its handler cannot overlap with other room work.
Room::Room(Server& server, Region& region, net::msg::CreateRoom setup, std::uint64_t order)
    : _server(server),
      _region(region),
      _strand(asio::make_strand(server.Io())),
      _setup(std::move(setup)),
      _order(order),
      _awayTimer(_strand) {}

net::msg::RoomJoined Room::JoinedFor(std::int32_t own) const {
    net::msg::RoomJoined j;
    j.room = _setup.name;
    j.capacity = _setup.capacity;
    j.locked = _locked;
    j.props = _setup.props;
    for (const Seat& s : _members) j.members.push_back(s.AsMember());
    j.own = own;
    j.master = _master;
    return j;
}

const Room::Seat* Room::Find(const Session* s) const {
    // Seats of members who are away have a null session, so a null argument would otherwise match
    // one of them.
    if (!s) return nullptr;
    for (const Seat& seat : _members)
        if (seat.session.get() == s) return &seat;
    return nullptr;
}

void Room::Broadcast(const net::Message& m, const Session* except) {
    Frame frame = MakeFrame(m);
    for (const Seat& seat : _members)
        if (seat.session && seat.session.get() != except) seat.session->SendFromRoom(this, frame);
}

void Room::Publish() {
    // A locked or empty room is no longer listed. The player count includes members who are away,
    // since they still hold their seats.
    const bool listed = !_locked && !_gone;
    _region.Update(this, net::RoomInfo{_setup.name, static_cast<std::uint8_t>(_members.size()), _setup.capacity}, listed,
                   _gone);
}

void Room::Record(std::uint8_t code, const Seat& sender, const Bytes& content) {
    // There is no log before the lock, because a member who drops out of an open room loses its
    // seat at once and has nothing to come back to.
    if (!_locked || _rejoinOff) return;
    net::LogEntry e{++_seq, code, sender.AsMember(), content};
    // An entry counts 16 bytes plus nickname and content: a 5-byte nickname with 100 bytes of
    // content adds 121.
    _logBytes += EntrySize(e);
    _log.push_back(std::move(e));
    // A full log ends rejoining rather than losing its oldest entries, since a log with a gap
    // could not restore a member. This may erase seats, so callers must not use a reference into
    // _members after Record.
    if (_logBytes > _server.Config().rejoinLogBytes) EndRejoining("its log is full");
}

void Room::EndRejoining(const char* why) {
    // Must be set before the removals below: each Remove calls Record, which now returns at once
    // instead of filling the log again.
    _rejoinOff = true;
    _log.clear();
    _log.shrink_to_fit();
    _logBytes = 0;
    Log::Info("rooms: room '" + _setup.name + "': no rejoining any more, " + why);
    // Nobody away can come back now.
    for (std::size_t k = _members.size(); k-- > 0;)
        if (!_members[k].session) Remove(k);
}

// Seats are appended, so _members stays in join order, which Remove relies on to choose the next
// master. The returned reference holds only until _members changes.
Room::Seat& Room::Add(std::shared_ptr<Session> s) {
    const std::int32_t number = _next++;
    _members.push_back({number, s->Nickname(), s, NewRejoinKey(), {}});
    return _members.back();
}

void Room::AddCreator(std::shared_ptr<Session> s) {
    const Seat& seat = Add(s);
    _master = seat.number;
    s->Joined(shared_from_this(), MakeFrame(JoinedFor(seat.number)), MakeFrame(KeyFor(seat)));
    Publish();
}

net::msg::RejoinKey Room::KeyFor(const Seat& seat) const {
    // The grace period travels in 16 bits, so a setting of 70000 seconds is announced as 65535.
    const int grace = std::clamp(_server.Config().rejoinGraceSeconds, 0, 65535);
    return {seat.key, static_cast<std::uint16_t>(grace)};
}

void Room::Join(std::shared_ptr<Session> s) {
    const auto refuse = [&](const char* reason, const std::string& text) {
        s->JoinRefused(MakeFrame(net::msg::Error{reason, text}));
    };
    if (_gone) return refuse("RoomUnknown", "no room named '" + _setup.name + "'");
    if (_locked) return refuse("RoomClosed", "the room '" + _setup.name + "' is closed");
    if (_members.size() >= _setup.capacity) return refuse("RoomFull", "the room '" + _setup.name + "' is full");
    // Nicknames must be unique within a room because Rejoin finds the seat by nickname.
    for (const Seat& seat : _members)
        if (seat.nickname == s->Nickname())
            return refuse("NicknameTaken", "someone in the room is called '" + s->Nickname() + "'");
    const Seat& seat = Add(s);
    s->Joined(shared_from_this(), MakeFrame(JoinedFor(seat.number)), MakeFrame(KeyFor(seat)));
    Broadcast(net::msg::MemberJoined{seat.AsMember()}, s.get());
    Publish();
}

// Takes a seat away for good, whatever the cause. If members 1, 2 and 3 are seated and master 1
// goes, the others hear MasterChanged for 2 and then MemberLeft for 1; in a locked room both are
// logged in that order.
void Room::Remove(std::size_t index) {
    // A copy, because the seat is still needed for the messages after it has been erased.
    const Seat seat = _members[index];
    _members.erase(_members.begin() + static_cast<std::ptrdiff_t>(index));
    if (seat.number == _master) {
        // The earliest joined takes over, before the others hear that the master left.
        _master = _members.empty() ? 0 : _members.front().number;
        if (_master != 0) {
            Broadcast(net::msg::MasterChanged{_master}, nullptr);
            Record(net::LogEntry::MASTER, _members.front(), {});
        }
    }
    Broadcast(net::msg::MemberLeft{seat.AsMember()}, nullptr);
    Record(net::LogEntry::LEFT, seat, {});
    if (_members.empty()) {
        // Requests already posted to the strand may still reach the room, so Join and Rejoin check
        // this flag. Publish then makes the region forget the room and frees its name.
        _gone = true;
        _awayTimer.cancel();
    }
    Publish();
}

// A deliberate departure gives up the seat at once, without a grace period. If the session was
// already kicked, no seat matches and nothing happens.
void Room::Leave(std::shared_ptr<Session> s) {
    for (std::size_t k = 0; k < _members.size(); ++k) {
        if (_members[k].session == s) {
            Remove(k);
            return;
        }
    }
}

void Room::Dropped(std::shared_ptr<Session> s) {
    const int grace = _server.Config().rejoinGraceSeconds;
    for (std::size_t k = 0; k < _members.size(); ++k) {
        Seat& seat = _members[k];
        // A connection that was replaced by a rejoin no longer matches any seat, so its late end
        // does not disturb the new one.
        if (seat.session != s) continue;
        if (!_locked || _rejoinOff || grace <= 0) {
            Remove(k);
            return;
        }
        // The seat stays in _members with its number, key and any master role; a null session is
        // what marks it as away.
        seat.session.reset();
        seat.awayUntil = Clock::now() + std::chrono::seconds(grace);
        Log::Info("rooms: room '" + _setup.name + "': " + seat.nickname + " is away for up to " + std::to_string(grace) +
                  " s");
        Broadcast(net::msg::MemberAway{seat.AsMember(), static_cast<std::uint16_t>(std::min(grace, 65535))}, nullptr);
        ArmAwayTimer();
        return;
    }
}

// One timer serves all absent members by waiting for the earliest deadline. Setting a new expiry
// cancels the previous wait, whose handler then sees an error and does nothing.
void Room::ArmAwayTimer() {
    Clock::time_point first = Clock::time_point::max();
    for (const Seat& seat : _members)
        if (!seat.session) first = std::min(first, seat.awayUntil);
    if (first == Clock::time_point::max()) return;
    _awayTimer.expires_at(first);
    _awayTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->AwayTimeUp();
    });
}

void Room::AwayTimeUp() {
    const auto now = Clock::now();
    for (std::size_t k = _members.size(); k-- > 0;) {
        // The deadline is checked again because the timer is not reset when someone returns: it
        // can fire for a member who is already back, and then nobody is due.
        if (_members[k].session || _members[k].awayUntil > now) continue;
        Log::Info("rooms: room '" + _setup.name + "': " + _members[k].nickname + " did not come back in time");
        Remove(k);
    }
    if (!_gone) ArmAwayTimer();
}

// Puts a session into an existing seat, either one marked away or one whose old connection has not
// been noticed as dead. As all of this runs on the strand, no event can fall between the log
// copied here and the live frames that follow.
void Room::Rejoin(std::shared_ptr<Session> s, net::msg::Rejoin rejoin) {
    const auto refuse = [&](const char* reason, const std::string& text) {
        Log::Info("rooms: " + s->Peer() + " " + s->Nickname() + ": refused " + reason + ": Rejoin '" + _setup.name + "'");
        s->JoinRefused(MakeFrame(net::msg::Error{reason, text}));
    };
    if (_gone) return refuse("RoomUnknown", "no room named '" + _setup.name + "'");
    Seat* seat = nullptr;
    for (Seat& m : _members)
        if (m.nickname == rejoin.token) seat = &m;
    // A wrong key and a seat that is no more look alike: a guess learns nothing.
    if (!_locked || !seat || rejoin.token != s->Nickname() || !SameKey(seat->key, rejoin.key))
        return refuse("RejoinRefused", "there is no seat to take back in '" + _setup.name + "'");
    // Checked after the key, so only the rightful owner of a seat learns that rejoining is over.
    if (_rejoinOff) return refuse("RejoinOff", "the room '" + _setup.name + "' can no longer be rejoined");
    // Must be read before the session is replaced. If the old connection was still seated, the
    // others never heard MemberAway, so they get no MemberBack either.
    const bool wasAway = !seat->session;
    if (seat->session && seat->session != s) seat->session->Kicked(this, "Replaced");
    // Set before the away list is built, so the returning member does not appear in it as absent.
    seat->session = s;
    net::msg::Rejoined answer;
    answer.room = JoinedFor(seat->number);
    const auto now = Clock::now();
    for (const Seat& m : _members) {
        if (m.session) continue;
        // Whole seconds, rounded down: 12.9 seconds left is sent as 12, and a deadline that has
        // just passed is clamped to 0.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(m.awayUntil - now).count();
        answer.away.push_back({m.number, static_cast<std::uint16_t>(std::clamp<long long>(left, 0, 65535))});
    }
    answer.log = _log;
    Log::Info("rooms: room '" + _setup.name + "': " + seat->nickname + " rejoined (" + std::to_string(_log.size()) +
              " log entries)");
    s->Joined(shared_from_this(), MakeFrame(answer), MakeFrame(KeyFor(*seat)));
    if (wasAway) Broadcast(net::msg::MemberBack{seat->AsMember()}, s.get());
}

void Room::Lock(std::shared_ptr<Session> s) {
    const Seat* seat = Find(s.get());
    if (!seat) return;
    if (seat->number != _master) {
        s->SendFromRoom(this, MakeFrame(net::msg::Error{"NotMaster", "only the master may lock the room"}));
        Log::Info("rooms: " + s->Peer() + " " + s->Nickname() + ": refused NotMaster: LockRoom");
        return;
    }
    if (_locked) return;
    _locked = true;
    // Needs _locked to be set already, or Record would ignore it. It opens the log with who was
    // master at the time of the lock.
    Record(net::LogEntry::MASTER, *seat, {});
    Broadcast(net::msg::RoomLocked{}, nullptr);
    Publish();
}

void Room::Kick(std::shared_ptr<Session> s, std::int32_t number) {
    const Seat* seat = Find(s.get());
    if (!seat) return;
    if (seat->number != _master) {
        s->SendFromRoom(this, MakeFrame(net::msg::Error{"NotMaster", "only the master may kick"}));
        Log::Info("rooms: " + s->Peer() + " " + s->Nickname() + ": refused NotMaster: Kick");
        return;
    }
    for (std::size_t k = 0; k < _members.size(); ++k) {
        if (_members[k].number != number) continue;
        if (_members[k].session == s) {
            s->SendFromRoom(this, MakeFrame(net::msg::Error{"BadTarget", "the master cannot kick itself"}));
            return;
        }
        // A member who is away has no session to notify but can be kicked all the same, which ends
        // its chance to rejoin.
        if (_members[k].session) _members[k].session->Kicked(this);
        Remove(k);
        return;
    }
    s->SendFromRoom(this, MakeFrame(net::msg::Error{"UnknownMember", "no member " + std::to_string(number)}));
}

void Room::Relay(std::shared_ptr<Session> s, net::msg::Raise raise) {
    const Seat* seat = Find(s.get());
    if (!seat) return;
    // The content is copied into the event, not moved, because Record needs it again below.
    Frame frame = MakeFrame(net::msg::Event{raise.code, seat->number, raise.content});
    if (raise.target == net::Target::Master) {
        // Events for the master alone are not logged, as the log holds what everyone heard. One
        // from the master to itself is dropped, and so is one sent while the master is away.
        if (_master == seat->number) return;
        for (const Seat& other : _members)
            if (other.number == _master && other.session) other.session->SendFromRoom(this, frame);
        return;
    }
    for (const Seat& other : _members)
        if (other.session && other.session != s) other.session->SendFromRoom(this, frame);
    // What everyone heard is what a member coming back must hear too.
    Record(raise.code, *seat, raise.content);
}

// ---------------------------------------------------------------------------------------------
// Region

Region::CreateResult Region::Create(std::shared_ptr<Session> s, net::msg::CreateRoom setup, std::shared_ptr<Room>& out) {
    std::lock_guard lock(_mutex);
    if (_rooms.count(setup.name)) return CreateResult::NameTaken;
    if (static_cast<int>(_rooms.size()) >= _server.GetLimits().maxRooms) return CreateResult::TooMany;
    // Copied first, because setup is moved into the room before the name is used as the key.
    const std::string name = setup.name;
    auto room = std::make_shared<Room>(_server, *this, std::move(setup), _nextOrder++);
    _rooms[name] = room;
    // Posted under the lock: any later join finds the room only after its creator is in.
    asio::post(room->GetStrand(), [room, s] { room->AddCreator(s); });
    out = room;
    return CreateResult::Created;
}

std::shared_ptr<Room> Region::Find(const std::string& name) {
    std::lock_guard lock(_mutex);
    auto it = _rooms.find(name);
    // The caller's shared pointer keeps the room alive, but it may empty before it is used, which
    // is why the room checks _gone itself.
    return it == _rooms.end() ? nullptr : it->second;
}

void Region::EnterLobby(std::shared_ptr<Session> s) {
    std::lock_guard lock(_mutex);
    // Registered and sent the full list under one lock, so changes made by Update reach this
    // session only after the list they apply to. The entry is weak and does not keep the session
    // alive.
    _lobby[s.get()] = s;
    std::vector<const Listing*> listed;
    for (const auto& [room, l] : _listings)
        if (l.listed) listed.push_back(&l);
    std::sort(listed.begin(), listed.end(), [](const Listing* a, const Listing* b) { return a->order < b->order; });
    net::msg::RoomList list;
    list.whole = true;
    for (const Listing* l : listed) list.rooms.push_back(l->info);
    s->Send(MakeFrame(net::msg::LobbyJoined{}));
    s->Send(MakeFrame(list));
}

void Region::LeaveLobby(const Session* s) {
    std::lock_guard lock(_mutex);
    _lobby.erase(s);
}

std::size_t Region::RoomCount() {
    std::lock_guard lock(_mutex);
    return _rooms.size();
}

void Region::Update(const Room* room, net::RoomInfo info, bool listed, bool gone) {
    std::lock_guard lock(_mutex);
    auto it = _listings.find(room);
    const bool wasListed = it != _listings.end() && it->second.listed;
    if (gone) {
        if (it != _listings.end()) _listings.erase(it);
        auto r = _rooms.find(info.name);
        // Erases the name only if it still belongs to this room, so a different room under the
        // same name would be left alone.
        if (r != _rooms.end() && r->second.get() == room) _rooms.erase(r);
    } else if (it == _listings.end()) {
        _listings[room] = Listing{room->Order(), info, listed};
    } else {
        it->second.info = info;
        it->second.listed = listed;
    }
    // Nothing changes for the lobby when the room was hidden and stays hidden, as when members
    // leave a locked room.
    if (!listed && !wasListed) return;
    net::msg::RoomList delta;
    delta.whole = false;
    // Zero capacity tells the lobby to drop the room. It cannot be mistaken for a real one, since
    // CreateRoom demands at least 1.
    if (!listed) info.capacity = 0, info.players = 0;
    delta.rooms.push_back(info);
    Frame frame = MakeFrame(delta);
    for (const auto& [key, weak] : _lobby)
        if (auto s = weak.lock()) s->Send(frame);
}

// ---------------------------------------------------------------------------------------------
// Server

Server::Server(RoomsConfig config) : _config(std::move(config)) {
    // Sessions look regions up without a lock, which relies on the map staying as it is built
    // here.
    for (const std::string& code : _config.regions) _regions[code] = std::make_unique<Region>(*this, code);
}

Region* Server::FindRegion(const std::string& code) {
    auto it = _regions.find(code);
    return it == _regions.end() ? nullptr : it->second.get();
}

bool Server::Listen(std::string& error) { return _listener.Listen(_config.host, _config.port, error); }

void Server::Accept() {
    _listener.Accept([this](tcp::socket socket) {
        // Read before Register counts this connection: with a maximum of 100, the 101st sees 100
        // and is over. It is still registered and shaken hands with, so that OnAccept can tell the
        // client why it is refused.
        const bool over = _connections.load() >= _config.limits.maxConnections;
        auto s = std::make_shared<Session>(std::move(socket), *this, over);
        Register(s);
        s->Start();
    });
}

void Server::Register(const std::shared_ptr<Session>& s) {
    std::lock_guard lock(_mutex);
    _sessions[s.get()] = s;
    ++_connections;
}

void Server::Unregister(const Session* s) {
    std::lock_guard lock(_mutex);
    // Counts down only if the entry was really there, so a repeated call cannot lower the number
    // twice.
    if (_sessions.erase(s)) --_connections;
}

void Server::Run() {
    Accept();
    server::RunIo(_io, _config.threads);
}

void Server::Stop() {
    asio::post(_io, [this] {
        // Only the first call acts; later ones find the flag already set.
        if (_stopping.exchange(true)) return;
        _listener.Close();
        std::vector<std::shared_ptr<Session>> all;
        {
            // The sessions are collected under the lock but shut down after it is released, as a
            // session that finishes takes the same mutex in Unregister.
            std::lock_guard lock(_mutex);
            for (auto& [key, weak] : _sessions)
                if (auto s = weak.lock()) all.push_back(s);
        }
        for (auto& s : all) s->Shutdown();
        // Wait for the closing handshakes, but not for ever: then the sockets are just closed.
        _stopTimer = std::make_unique<asio::steady_timer>(_io);
        // Sessions get 3 seconds to close politely, checked about every 20 ms. Those left are then
        // aborted once, and after one more second the io context stops even if some remain.
        const auto polite = Clock::now() + 3s;
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, polite, poll, forced = false]() mutable {
            std::vector<std::shared_ptr<Session>> left;
            {
                std::lock_guard lock(_mutex);
                for (auto& [key, weak] : _sessions)
                    if (auto s = weak.lock()) left.push_back(s);
            }
            const auto now = Clock::now();
            if (left.empty() || now > polite + 1s) {
                _io.stop();
                *poll = nullptr;
                return;
            }
            if (now > polite && !forced) {
                forced = true;
                for (auto& s : left) s->Abort();
            }
            _stopTimer->expires_after(20ms);
            _stopTimer->async_wait([poll](beast::error_code) {
                if (*poll) (*poll)();
            });
        };
        (*poll)();
    });
}

}  // namespace hex::rooms
