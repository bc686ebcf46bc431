/*
 * Runs hexpanse-server processes for tests and talks to them through a WebSocket client that needs
 * no thread of its own. A ServerProcess writes its config into a temporary directory, forks, and
 * learns its port from the line the child prints on stdout. RawClient's io_context runs only
 * inside RunUntil, so frames move only while some call is waiting. One standing read, started
 * after the handshake, decodes frames into _inbox, and the reading calls pump until that queue or
 * _closed changes.
 */
#include "RoomsKit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace hex::test {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string BinaryDir() {
    const char* dir = std::getenv("HEX_BINARY_DIR");
    return dir ? dir : HEX_BINARY_DIR;
}

}  // namespace

int FixturePort() {
    // Under ctest the fixture's server; a test program run by hand starts one of its own.
    if (const char* dir = std::getenv("HEX_ROOMS_FIXTURE")) {
        // A missing port file reads as an empty text, which falls through to the process's own
        // server just as an unset variable does.
        const std::string text = ReadFile(fs::path(dir) / "port");
        if (!text.empty()) return std::stoi(text);
    }
    return OwnServer().Port();
}

ServerProcess& OwnServer() {
    // A function-local static: the server starts on the first call, is shared by all later callers
    // in this process, and is killed by its destructor at exit.
    static ServerProcess own(R"({"maxConnections": 4000, "maxRooms": 4000})");
    return own;
}

std::string FixtureLog() {
    if (const char* dir = std::getenv("HEX_ROOMS_FIXTURE")) {
        if (fs::exists(fs::path(dir) / "port")) return ReadFile(fs::path(dir) / "log");
    }
    return OwnServer().Log();
}

std::string FixtureUrl() { return "ws://127.0.0.1:" + std::to_string(FixturePort()) + "/"; }

std::string Unique(const std::string& prefix) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at the same time, the atomic counter
    // separates calls within one, threads included.
    return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// ---------------------------------------------------------------------------------------------

ServerProcess::ServerProcess(const std::string& limits, int port, const std::string& rooms) {
    _dir = (fs::temp_directory_path() / Unique("hexrooms")).string();
    fs::create_directories(_dir);
    {
        // The inner scope closes the stream, so the whole config is on disk before the child is
        // forked to read it.
        std::ofstream cfg(_dir + "/server.json");
        cfg << R"({"rooms": {)" << rooms << R"("host": "127.0.0.1", "regions": ["eu", "us", "asia"], "threads": 2, "limits": )"
            << limits << "}}";
    }
    const std::string server = BinaryDir() + "/server/hexpanse-server";
    const std::string out = _dir + "/out", err = _dir + "/log";
    _pid = fork();
    if (_pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(o, 1);
        dup2(e, 2);
        const std::string cfg = _dir + "/server.json", p = std::to_string(port);
        execl(server.c_str(), server.c_str(), "--config", cfg.c_str(), "--rooms-port", p.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers the
        // child inherited from the test program; the parent sees the early exit in its polling
        // loop.
        _exit(127);
    }
    // 200 polls of 20 ms give the server about 4 s. When they run out, Port() stays 0 although
    // Running() still says true.
    for (int k = 0; k < 200; ++k) {
        const std::string text = ReadFile(out);
        const auto at = text.find("rooms listening on ");
        // The newline must be there too: half a line such as "rooms listening on 73" would
        // otherwise yield port 73 instead of 7350. The phrase is 19 characters long, and std::stoi
        // stops at the line's end.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            _port = std::stoi(text.substr(at + 19));
            return;
        }
        int status = 0;
        // The child ended before it announced a port. This call has already reaped it, so _pid is
        // cleared to keep Kill and Wait away from an id the system may reuse.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
}

ServerProcess::~ServerProcess() {
    if (_pid > 0) Kill();
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
}

void ServerProcess::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    int status = 0;
    // Reaps the child so that no zombie stays behind, and returns only once the process is really
    // gone.
    waitpid(_pid, &status, 0);
    _pid = -1;
}

int ServerProcess::Terminate() {
    SendTerm();
    return Wait();
}

void ServerProcess::SendTerm() {
    if (_pid > 0) kill(_pid, SIGTERM);
}

int ServerProcess::Wait() {
    // Results below zero are no exit status: -1000 means there was no process to wait for, -9 an
    // end by SIGKILL, -999 neither an exit nor a signal.
    if (_pid <= 0) return -1000;
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -999;
}

std::string ServerProcess::Log() const { return ReadFile(_dir + "/log"); }

// ---------------------------------------------------------------------------------------------

RawClient::~RawClient() {
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
}

void RawClient::Drop() {
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
    // Set here because the pending read reports its error only when the io_context next runs;
    // waits on _closed now end at once.
    _closed = true;
}

bool RawClient::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // wait of zero. Running a single handler per turn lets it be tested after each of them.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        // An io_context that ran out of work stays stopped, and without restart the next run would
        // return immediately.
        _io.restart();
        _io.run_one_for(until - std::chrono::steady_clock::now());
    }
    return true;
}

bool RawClient::Open(int port, bool subprotocol) {
    bool finished = false;
    beast::error_code result;
    asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    beast::get_lowest_layer(_ws).async_connect(ep, [&](beast::error_code ec) {
        result = ec;
        finished = true;
    });
    if (!RunUntil([&] { return finished; }, 3000ms) || result) return false;
    if (subprotocol) {
        // The decorator edits the upgrade request, so it has to be set before the handshake
        // starts.
        _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::sec_websocket_protocol, net::SUBPROTOCOL);
        }));
    }
    _ws.read_message_max(8 * 1024 * 1024);
    _ws.binary(true);
    finished = false;
    websocket::response_type res;
    _ws.async_handshake(res, "127.0.0.1:" + std::to_string(port), "/", [&](beast::error_code ec) {
        result = ec;
        finished = true;
    });
    if (!RunUntil([&] { return finished; }, 3000ms) || result) return false;
    _subprotocol = std::string(res[beast::http::field::sec_websocket_protocol]);
    _open = true;
    StartRead();
    return true;
}

bool RawClient::Hello(int port, const std::string& nickname, const std::string& region) {
    if (!Open(port)) return false;
    Send(net::msg::Hello{net::WIRE_VERSION, "test", region, nickname});
    return Await<net::msg::Welcome>().has_value();
}

void RawClient::StartRead() {
    // A Beast stream allows one outstanding read at a time; _reading keeps that rule.
    if (_reading || _closed) return;
    _reading = true;
    _ws.async_read(_buffer, [this](beast::error_code ec, std::size_t) {
        _reading = false;
        if (ec) {
            _closed = true;
            // Holds the peer's code and text if a close frame came; after a bare loss of the link
            // the code stays 0.
            _reason = _ws.reason();
            return;
        }
        const auto* data = static_cast<const std::uint8_t*>(_buffer.cdata().data());
        auto m = net::Decode(data, _buffer.size());
        // The decoded bytes must leave the buffer before the next read, which appends to it. A
        // frame that does not decode is dropped without a trace in _inbox.
        _buffer.consume(_buffer.size());
        if (m) _inbox.push_back(std::move(*m));
        StartRead();
    });
}

void RawClient::SendFrame(const Bytes& frame, bool text) {
    if (_closed) return;
    bool finished = false;
    _ws.text(text);
    _ws.async_write(asio::buffer(frame), [&](beast::error_code, std::size_t) { finished = true; });
    // The standing read goes on meanwhile, so messages may land in _inbox during a send, and a
    // connection ending ends the wait.
    RunUntil([&] { return finished || _closed; }, 10000ms);
    _ws.binary(true);
}

std::optional<net::Message> RawClient::Read(std::chrono::milliseconds wait) {
    RunUntil([&] { return !_inbox.empty() || _closed; }, wait);
    // The queue decides, not _closed: messages that arrived before the connection ended can still
    // be read afterwards.
    if (_inbox.empty()) return std::nullopt;
    net::Message m = std::move(_inbox.front());
    _inbox.pop_front();
    return m;
}

bool RawClient::Quiet(std::chrono::milliseconds wait) {
    RunUntil([&] { return !_inbox.empty() || _closed; }, wait);
    // A message left over from earlier also counts as noise, and it stays queued for the next
    // Read.
    return _inbox.empty() && !_closed;
}

bool RawClient::AwaitClose(std::chrono::milliseconds wait) {
    return RunUntil([&] { return _closed; }, wait);
}

std::int32_t RawClient::Entered(std::string* key) {
    // Await skips other messages, so if the answer is an Error, it is consumed unseen and 0 comes
    // back after the timeout.
    auto j = Await<net::msg::RoomJoined>();
    if (!j) return 0;
    // The rejoin key always follows.
    auto k = Await<net::msg::RejoinKey>();
    if (!k) return 0;
    if (key) *key = k->key;
    return j->own;
}

std::int32_t RawClient::Create(const std::string& room, std::uint8_t capacity, std::string* key) {
    Send(net::msg::CreateRoom{room, capacity, {}});
    return Entered(key);
}

std::int32_t RawClient::Join(const std::string& room, std::string* key) {
    Send(net::msg::JoinRoom{room});
    return Entered(key);
}

bool Until(const std::function<void()>& dispatch, const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
        // Dispatching comes before both tests, so even a wait of zero pumps once.
        dispatch();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(2ms);
    }
}

}  // namespace hex::test
