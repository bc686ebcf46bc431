// hexpanse-roomload: many clients in many rooms against hexpanse-server, and the same fan-out
// against a bare Beast relay in the same run, so the figures are a ratio, not a stopwatch.
//
//   hexpanse-roomload [--clients 2000] [--rooms 200] [--events 60] [--rate 10] [--threads 4]
//                     [--server-threads 2] [--server PATH]
//
// Each client sends `events` events at `rate` a second, each carrying its sequence number and
// send time; every receiver checks that every other member's events arrive, all of them, in
// order. Prints throughput and latency percentiles for both servers and their ratio.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/net/Asio.h"
#include "online/net/RoomWire.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sender and receiver live in the same process, so two readings of this steady clock can be
// subtracted directly to give a latency.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Lifts the soft limit on open files to the hard limit, which needs no privilege. Each client is
// one socket, so a run of 2000 would not fit under a common soft limit of 1024.
void RaiseFileLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

// ---------------------------------------------------------------------------------------------
// The bare relay: the first frame names a room (answered with one byte), every later frame
// goes to the room's other members. No rules, no limits, no codec.

class RelaySession : public std::enable_shared_from_this<RelaySession> {
public:
    using Rooms = std::map<std::string, std::vector<std::weak_ptr<RelaySession>>>;
    RelaySession(tcp::socket s, Rooms& rooms, std::mutex& mutex) : _ws(std::move(s)), _rooms(rooms), _mutex(mutex) {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), ignored);
    }

    // Needs the session to be held by a shared_ptr already, because shared_from_this is used here
    // and not in the constructor.
    void Start() {
        _ws.binary(true);
        _ws.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Read();
        });
    }
    // Called from other sessions' handlers, so the work is posted to this session's own strand.
    // That keeps _queue free of locks and leaves frames from one sender in the order they were
    // posted.
    void Send(std::shared_ptr<const std::string> frame) {
        asio::post(_ws.get_executor(), [self = shared_from_this(), frame] {
            self->_queue.push_back(frame);
            // A size of 1 means the queue was empty and no write is running. Beast allows one
            // outstanding write per stream, so otherwise the completion handler in Write picks the
            // frame up.
            if (self->_queue.size() == 1) self->Write();
        });
    }

private:
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            auto frame = std::make_shared<const std::string>(beast::buffers_to_string(self->_buffer.data()));
            self->_buffer.consume(self->_buffer.size());
            if (self->_room.empty()) {
                self->_room = *frame;
                std::lock_guard lock(self->_mutex);
                // The session is registered before the reply is sent. Once a client has its reply,
                // later frames from other members will reach it, so a load run that waits for all
                // replies misses nothing at the start.
                self->_rooms[self->_room].push_back(self);
                self->Send(std::make_shared<const std::string>("k"));
            } else {
                // Strong pointers are collected under the lock and used after it is released, so
                // the shared mutex is not held during the fan-out. Every member queues the same
                // frame object, without a copy for each receiver.
                std::vector<std::shared_ptr<RelaySession>> members;
                {
                    std::lock_guard lock(self->_mutex);
                    for (auto& w : self->_rooms[self->_room])
                        if (auto m = w.lock(); m && m != self) members.push_back(m);
                }
                for (auto& m : members) m->Send(frame);
            }
            self->Read();
        });
    }
    void Write() {
        // The frame stays at the front until the write completes, because asio::buffer only points
        // at its bytes. Popping it earlier could free them during the write.
        _ws.async_write(asio::buffer(*_queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->_queue.pop_front();
            if (!self->_queue.empty()) self->Write();
        });
    }

    websocket::stream<beast::tcp_stream> _ws;
    // Both references point at locals of RunRelay, shared by all sessions; the map may be touched
    // only with the mutex held.
    Rooms& _rooms;
    std::mutex& _mutex;
    beast::flat_buffer _buffer;
    std::deque<std::shared_ptr<const std::string>> _queue;
    std::string _room;
};

// Serves until the process is killed: an accept is pending at all times, so io.run does not run
// out of work. Port 0 lets the system choose a free port.
int RunRelay(int threads) {
    RaiseFileLimit();
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    RelaySession::Rooms rooms;
    std::mutex mutex;
    std::function<void()> accept = [&] {
        // Each accepted socket gets its own strand, so one session's handlers never overlap
        // although several threads run the context. The next accept is started only from this
        // handler, so there is one at a time.
        acceptor.async_accept(asio::make_strand(io), [&](beast::error_code ec, tcp::socket s) {
            if (!ec) std::make_shared<RelaySession>(std::move(s), rooms, mutex)->Start();
            accept();
        });
    };
    accept();
    // Child::Spawn looks for this text and its newline. The flush from endl matters because output
    // goes to a file there and would otherwise sit in a buffer.
    std::cout << "relay listening on " << acceptor.local_endpoint().port() << std::endl;
    std::vector<std::thread> pool;
    // Counting from 1 leaves a place for the calling thread: with 4 threads, three are started
    // here and the fourth is the io.run below.
    for (int k = 1; k < threads; ++k) pool.emplace_back([&] { io.run(); });
    io.run();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// A child process printing "... listening on PORT".

struct Child {
    pid_t pid = -1;
    int port = 0;
    std::string out;

    // Starts the program with its output sent to a temporary file, then polls that file every 10
    // ms, up to 500 times, for the port. It returns false after about five seconds without one.
    // argv[0] must be a path, since execv does not search PATH.
    bool Spawn(const std::vector<std::string>& argv) {
        out = "/tmp/hexpanse-roomload-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only if execv fails. _exit skips exit handlers and the flushing of stdio
            // buffers copied from the parent, which could otherwise print the parent's pending
            // text twice.
            _exit(127);
        }
        for (int k = 0; k < 500; ++k) {
            std::ifstream in(out);
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            const auto at = text.find("listening on ");
            // The newline is required so that a half-written port is not taken: "listening on 40"
            // might still become "listening on 40123". The searched text is 13 characters long,
            // hence the offset below.
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port = std::stoi(text.substr(at + 13));
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void Stop() {
        // The guard matters beyond saving work: kill with a pid of -1 would signal every process
        // the user may signal. Resetting pid at the end makes a second call harmless.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        // Waiting reaps the child and also ensures that it is gone before the next server is
        // measured.
        waitpid(pid, &status, 0);
        unlink(out.c_str());
        pid = -1;
    }
    static inline int counter = 0;
};

// ---------------------------------------------------------------------------------------------
// Load clients

struct Settings {
    int clients = 2000, rooms = 200, events = 60, rate = 10, threads = 4, serverThreads = 2;
};

// What one receiver saw of one sender.
struct Track {
    std::uint32_t sender;
    // One more than the highest sequence number seen from this sender. Numbers start at 0, so the
    // first event expected is 0.
    std::uint32_t next = 0;
};

// Shared by all clients of one run and updated from the pool threads, hence the atomics. The main
// thread polls ready, joined and delivered to decide when the next phase may begin.
struct Totals {
    std::atomic<int> ready{0}, joined{0}, finished{0}, failed{0};
    std::atomic<long long> delivered{0}, lost{0}, reordered{0};
    std::atomic<std::int64_t> lastDelivery{0};
};

// One simulated player, driven by RunLoad through Start, Enter and Go in that order. Each of these
// moves to the client's strand first, so the queue, tracks and counters need no lock. The same
// class talks to both servers; _rooms selects the protocol.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, bool rooms, int index, int room, bool creator, const Settings& s, Totals& t)
        : _ws(asio::make_strand(io)), _timer(_ws.get_executor()), _rooms(rooms), _index(index), _room(room),
          _creator(creator), _s(s), _t(t) {}

    void Start(int port) {
        asio::dispatch(_ws.get_executor(), [self = shared_from_this(), port] {
            tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
            beast::get_lowest_layer(self->_ws).async_connect(ep, [self, port](beast::error_code ec) {
                if (ec) return self->Fail();
                beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true));
                if (self->_rooms) {
                    // The decorator edits the upgrade request, so it has to be set before the
                    // handshake. Only the room server is offered a subprotocol.
                    self->_ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
                        req.set(beast::http::field::sec_websocket_protocol, hex::net::SUBPROTOCOL);
                    }));
                }
                self->_ws.binary(true);
                self->_ws.async_handshake("127.0.0.1:" + std::to_string(port), "/", [self](beast::error_code e) {
                    if (e) return self->Fail();
                    self->Read();
                    if (self->_rooms) {
                        self->Send(hex::net::Encode(hex::net::msg::Hello{hex::net::WIRE_VERSION, "load", "eu",
                                                                          "c" + std::to_string(self->_index)}));
                    } else {
                        // The relay sends no greeting, so a finished handshake counts as ready.
                        // Against the room server, ready is counted when Welcome arrives.
                        self->_t.ready++;
                    }
                });
            });
        });
    }
    // Phase 2: creators create (ours) or everyone names its room (relay).
    void Enter(bool creators) {
        asio::post(_ws.get_executor(), [self = shared_from_this(), creators] {
            const std::string name = "load-" + std::to_string(self->_room);
            // RunLoad makes a single call with true for the relay, and every client acts on it
            // whether or not it is a creator, because the relay makes a room on first mention.
            if (!self->_rooms) {
                if (creators) self->SendText(name);
                return;
            }
            // Lets each client act in just one of the two calls: creators in the first, the others
            // in the second, when their rooms exist.
            if (creators != self->_creator) return;
            if (self->_creator) {
                // The narrowing to one byte loses nothing, since main refuses more than 12 clients
                // a room.
                self->Send(hex::net::Encode(hex::net::msg::CreateRoom{name, static_cast<std::uint8_t>(self->_s.clients / self->_s.rooms), {}}));
            } else {
                self->Send(hex::net::Encode(hex::net::msg::JoinRoom{name}));
            }
        });
    }
    void Go(Clock::time_point start) {
        asio::post(_ws.get_executor(), [self = shared_from_this(), start] {
            // Spreads the clients evenly over one sending period so they do not all fire together.
            // At rate 10 the period is 100000 microseconds, and client 1000 of 2000 starts 50000
            // later. Multiplying before dividing keeps the precision.
            const auto offset = std::chrono::microseconds(1'000'000 / self->_s.rate) * self->_index / self->_s.clients;
            self->_next = start + offset;
            self->Tick();
        });
    }
    // Hands out the live vector, which the strand appends to, so read it only after the pool
    // threads have been joined.
    std::vector<std::int64_t>& Latencies() { return _latencies; }
    int Seen() const { return _seen; }

private:
    // Only counts. The client is not reconnected, and one failure is enough to make the run's ok
    // false.
    void Fail() { _t.failed++; }

    // Sends one event per timer expiry and re-arms itself until `events` have gone out, numbered 0
    // to events - 1.
    void Tick() {
        if (_sent >= _s.events) {
            _t.finished++;
            return;
        }
        _timer.expires_at(_next);
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            hex::ByteWriter w;
            w.WriteUInt32(static_cast<std::uint32_t>(self->_index));
            w.WriteUInt32(static_cast<std::uint32_t>(self->_sent));
            // Stamped when the event is built, not when it was due. Latency therefore includes
            // waiting in this client's send queue but not a late timer.
            w.WriteInt64(NowNs());
            if (self->_rooms) {
                self->Send(hex::net::Encode(hex::net::msg::Raise{11, hex::net::Target::Others, w.Take()}));
            } else {
                self->Send(w.Take());
            }
            self->_sent++;
            // Advances from the planned time rather than from now, so a late wakeup does not slow
            // the rate. If the client falls behind, the expiry is already past and the timer fires
            // at once until it has caught up.
            self->_next += std::chrono::microseconds(1'000'000 / self->_s.rate);
            self->Tick();
        });
    }

    // Must run on the client's strand, as it touches the queue without posting. As in the relay, a
    // write is started only when none is in progress.
    void Send(hex::Bytes frame) {
        _queue.push_back(std::make_shared<std::string>(frame.begin(), frame.end()));
        _text.push_back(false);
        if (_queue.size() == 1) Write();
    }
    void SendText(std::string text) {
        _queue.push_back(std::make_shared<std::string>(std::move(text)));
        _text.push_back(false);
        if (_queue.size() == 1) Write();
    }
    void Write() {
        _ws.async_write(asio::buffer(*_queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail();
            self->_queue.pop_front();
            self->_text.pop_front();
            if (!self->_queue.empty()) self->Write();
        });
    }

    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // A read error is not counted as a failure. Events that no longer arrive show up as a
            // shortfall against the expected total instead.
            if (ec) return;
            const auto* data = static_cast<const std::uint8_t*>(self->_buffer.cdata().data());
            const std::size_t size = self->_buffer.size();
            if (self->_rooms) {
                self->OnRooms(data, size);
            } else {
                self->OnRelay(data, size);
            }
            // Consumed only after handling, because data points into the buffer.
            self->_buffer.consume(size);
            self->Read();
        });
    }

    void OnRooms(const std::uint8_t* data, std::size_t size) {
        auto m = hex::net::Decode(data, size);
        if (!m) return Fail();
        if (std::holds_alternative<hex::net::msg::Welcome>(*m)) {
            _t.ready++;
        } else if (std::holds_alternative<hex::net::msg::RoomJoined>(*m)) {
            // Creators are counted here too: RunLoad waits for one per room after the first phase
            // and for all clients after the second.
            _t.joined++;
        } else if (auto* e = std::get_if<hex::net::msg::Event>(&*m)) {
            Receive(e->content.data(), e->content.size());
        } else if (std::holds_alternative<hex::net::msg::Error>(*m)) {
            Fail();
        }
    }

    void OnRelay(const std::uint8_t* data, std::size_t size) {
        // One byte can only be the relay's reply to the room name, as an event is 16 bytes: two
        // 32-bit numbers and a 64-bit time.
        if (size == 1) {
            _t.joined++;
            return;
        }
        Receive(data, size);
    }

    void Receive(const std::uint8_t* data, std::size_t size) {
        hex::ByteReader r(data, size);
        const std::uint32_t sender = r.ReadUInt32();
        const std::uint32_t seq = r.ReadUInt32();
        const std::int64_t sent = r.ReadInt64();
        // Checked once after all three reads, before any value is used, so a short payload counts
        // as a failure and not as a delivery.
        if (!r.Ok()) return Fail();
        const std::int64_t now = NowNs();
        _latencies.push_back(now - sent);
        ++_seen;
        auto it = std::find_if(_tracks.begin(), _tracks.end(), [&](const Track& t) { return t.sender == sender; });
        if (it == _tracks.end()) it = _tracks.insert(_tracks.end(), Track{sender, 0});
        // With next at 3, an arriving 5 adds 2 to lost and moves next to 6. If 3 then turns up it
        // counts as reordered, next stays at 6 and lost is not taken back. A duplicate also counts
        // as reordered.
        if (seq > it->next) _t.lost += seq - it->next;
        if (seq < it->next) _t.reordered++;
        it->next = std::max(it->next, seq + 1);
        _t.delivered++;
        std::int64_t last = _t.lastDelivery.load();
        // Raises lastDelivery to the maximum across threads. A failed exchange reloads last, so
        // the loop ends once this time is stored or a later one is already there.
        while (now > last && !_t.lastDelivery.compare_exchange_weak(last, now)) {
        }
    }

    websocket::stream<beast::tcp_stream> _ws;
    asio::steady_timer _timer;
    bool _rooms;
    int _index, _room;
    bool _creator;
    const Settings& _s;
    Totals& _t;
    beast::flat_buffer _buffer;
    std::deque<std::shared_ptr<std::string>> _queue;
    std::deque<bool> _text;
    Clock::time_point _next;
    int _sent = 0;
    int _seen = 0;
    std::vector<Track> _tracks;
    std::vector<std::int64_t> _latencies;
};

struct Figures {
    bool ok = false;
    long long expected = 0, delivered = 0, lost = 0, reordered = 0;
    int failed = 0;
    double seconds = 0, throughput = 0;
    double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
};

// Polls every 5 ms and gives up after the limit. Failed clients do not end the wait early, so a
// run that cannot reach its target takes the full time.
bool WaitFor(const std::atomic<int>& counter, int target, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (counter.load() < target) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Takes all clients through connect, enter and send, then reduces their records to figures. A
// phase that times out returns the default figures, with ok false and zeros.
Figures RunLoad(bool rooms, int port, const Settings& s) {
    Figures f;
    Totals t;
    asio::io_context io;
    // Keeps io.run from returning in the pool threads before the first client has queued any work.
    auto work = asio::make_work_guard(io);
    std::vector<std::thread> pool;
    for (int k = 0; k < s.threads; ++k) pool.emplace_back([&] { io.run(); });
    const int perRoom = s.clients / s.rooms;
    std::vector<std::shared_ptr<LoadClient>> clients;
    for (int k = 0; k < s.clients; ++k) {
        // Rooms are filled in blocks: with 10 a room, client 25 goes to room 2, whose creator is
        // client 20.
        auto c = std::make_shared<LoadClient>(io, rooms, k, k / perRoom, k % perRoom == 0, s, t);
        clients.push_back(c);
        c->Start(port);
        if (k % 100 == 99) std::this_thread::sleep_for(5ms);  // the accept backlog is finite
    }
    // Has to run before every return, since destroying a joinable thread terminates the program.
    // After the join, client state can be read from this thread.
    const auto stop = [&] {
        work.reset();
        io.stop();
        for (auto& th : pool) th.join();
    };
    if (!WaitFor(t.ready, s.clients, 60s)) {
        std::cerr << "only " << t.ready << " of " << s.clients << " clients connected\n";
        stop();
        return f;
    }
    if (rooms) {
        for (auto& c : clients) c->Enter(true);
        if (!WaitFor(t.joined, s.rooms, 60s)) {
            stop();
            return f;
        }
        for (auto& c : clients) c->Enter(false);
    } else {
        for (auto& c : clients) c->Enter(true);
    }
    if (!WaitFor(t.joined, s.clients, 60s)) {
        std::cerr << "only " << t.joined << " of " << s.clients << " clients joined\n";
        stop();
        return f;
    }
    const auto start = Clock::now() + 200ms;
    // The same moment as start, but in the unit lastDelivery uses. The 200 ms lead gives the Go
    // calls time to reach every strand before the first event is due.
    const std::int64_t startNs = NowNs() + 200'000'000;
    for (auto& c : clients) c->Go(start);
    // Each event reaches everyone in the room but its sender. The defaults give 2000 * 60 * 9 =
    // 1080000 deliveries.
    f.expected = static_cast<long long>(s.clients) * s.events * (perRoom - 1);
    // The planned sending time in whole seconds plus a minute of grace: 60 events at 10 a second
    // allow 66 seconds.
    const auto until = Clock::now() + std::chrono::seconds(s.events / s.rate + 60);
    while (t.delivered.load() < f.expected && Clock::now() < until) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);  // anything late or doubled shows up now
    stop();

    std::vector<std::int64_t> all;
    all.reserve(static_cast<std::size_t>(f.expected));
    for (auto& c : clients) all.insert(all.end(), c->Latencies().begin(), c->Latencies().end());
    std::sort(all.begin(), all.end());
    const auto pct = [&](double p) {
        if (all.empty()) return 0.0;
        // Picks by rank without interpolation: for p50 of 4 samples the index is 2, the third
        // smallest. The min keeps the index inside the vector.
        const std::size_t i = std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())));
        return static_cast<double>(all[i]) / 1e6;
    };
    f.delivered = t.delivered;
    // Gaps in the numbering cannot reveal events missing from the end of a sender's run, so the
    // shortfall is added. The min keeps surplus deliveries from making it negative.
    f.lost = t.lost + (f.expected - std::min(f.expected, f.delivered));
    f.reordered = t.reordered;
    f.failed = t.failed;
    // Measured up to the last delivery, so the polling and the final wait do not dilute
    // throughput. With no deliveries the result is negative and throughput becomes 0.
    f.seconds = static_cast<double>(t.lastDelivery.load() - startNs) / 1e9;
    f.throughput = f.seconds > 0 ? static_cast<double>(f.delivered) / f.seconds : 0;
    f.p50 = pct(0.50);
    f.p95 = pct(0.95);
    f.p99 = pct(0.99);
    f.max = all.empty() ? 0 : static_cast<double>(all.back()) / 1e6;
    f.ok = f.delivered == f.expected && f.lost == 0 && f.reordered == 0 && f.failed == 0;
    return f;
}

void Print(const char* name, const Figures& f) {
    std::printf("%-16s delivered %lld/%lld lost %lld reordered %lld errors %d | %.0f events/s over %.2f s | latency ms p50 %.2f p95 %.2f p99 %.2f max %.2f\n",
                name, f.delivered, f.expected, f.lost, f.reordered, f.failed, f.throughput, f.seconds, f.p50, f.p95,
                f.p99, f.max);
}

std::string SelfPath() {
    char buf[4096];
    // readlink does not terminate the string, so the returned length is used to build it.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    std::string server;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // Moves k past the value so that the loop does not read it as an option; at the end of the
        // line it gives an empty string.
        const auto next = [&] { return k + 1 < argc ? std::string(argv[++k]) : std::string(); };
        // The program starts itself in this mode to provide the relay as a separate process, so
        // none of the load settings or their checks apply.
        if (a == "--relay") return RunRelay(std::stoi(next()));
        if (a == "--clients") s.clients = std::stoi(next());
        else if (a == "--rooms") s.rooms = std::stoi(next());
        else if (a == "--events") s.events = std::stoi(next());
        else if (a == "--rate") s.rate = std::stoi(next());
        else if (a == "--threads") s.threads = std::stoi(next());
        else if (a == "--server-threads") s.serverThreads = std::stoi(next());
        else if (a == "--server") server = next();
        else {
            std::cout << "Usage: hexpanse-roomload [--clients N] [--rooms N] [--events N] [--rate N] [--threads N] [--server-threads N] [--server PATH]\n";
            return a == "--help" ? 0 : 2;
        }
    }
    // The test on rooms comes first so that the division after it cannot divide by zero. Two
    // clients a room is the least that gives an event a receiver, and rate is a divisor later.
    if (s.rooms < 1 || s.clients < 2 * s.rooms || s.clients / s.rooms > 12 || s.rate < 1 || s.events < 1) {
        std::cerr << "hexpanse-roomload: 2 to 12 clients a room, at least one event and a rate of 1\n";
        return 2;
    }
    // Done before either child is started, as the limit is inherited through fork and exec.
    RaiseFileLimit();
    if (server.empty()) {
        const std::string self = SelfPath();
        // Replaces everything from the last "/bench/" on: /x/bench/load/tool becomes
        // /x/server/hexpanse-server.
        server = self.substr(0, self.rfind("/bench/")) + "/server/hexpanse-server";
    }
    const std::string config = "/tmp/hexpanse-roomload-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream c(config);
        // Port 0 lets the server choose a port, which Spawn reads back. The region matches the one
        // the clients send in Hello.
        c << R"({"rooms": {"host": "127.0.0.1", "port": 0, "regions": ["eu"], "threads": )" << s.serverThreads
          << R"(, "limits": {"maxConnections": 100000, "maxRooms": 100000}}})";
    }
    std::printf("%d clients in %d rooms, %d events each at %d/s, %d client threads; both servers use %d threads\n",
                s.clients, s.rooms, s.events, s.rate, s.threads, s.serverThreads);
    Child ours, relay;
    if (!ours.Spawn({server, "--config", config})) {
        std::cerr << "hexpanse-roomload: " << server << " did not start\n";
        return 1;
    }
    const Figures a = RunLoad(true, ours.port, s);
    // Stopped before the relay starts, so the two servers never compete for the processor.
    ours.Stop();
    if (!relay.Spawn({SelfPath(), "--relay", std::to_string(s.serverThreads)})) {
        std::cerr << "hexpanse-roomload: the relay did not start\n";
        return 1;
    }
    const Figures b = RunLoad(false, relay.port, s);
    relay.Stop();
    unlink(config.c_str());
    Print("hexpanse-server", a);
    Print("bare relay", b);
    // A run that timed out has zero figures, so the ratio is skipped rather than divided by zero.
    // Above 1 is better for throughput, below 1 for latency.
    if (b.p50 > 0 && b.throughput > 0)
        std::printf("ratio server/relay: throughput %.3f, latency p50 %.2f p95 %.2f p99 %.2f max %.2f\n",
                    a.throughput / b.throughput, a.p50 / b.p50, a.p95 / b.p95, a.p99 / b.p99, a.max / b.max);
    // Success depends on complete, ordered delivery in both runs, not on how the speeds compare.
    return a.ok && b.ok ? 0 : 1;
}
