#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hex::net {

// The answer of one request: status 0 when no answer came (no connection, a timeout, a bad
// address), with the reason in `error`.
struct HttpResult {
    int status = 0;
    std::string body;
    std::string error;
};

struct HttpEndpoint {
    bool tls = false;
    std::string host, port, basePath;
};
// Splits "http[s]://host[:port][/path]"; false for anything else. Plain http is accepted only
// for loopback hosts: everywhere else the credentials travel over verified TLS.
bool ParseHttpUrl(const std::string& url, HttpEndpoint& out, std::string* error = nullptr);

// JSON POSTs to the backend on an I/O thread of its own; the answers wait until the main
// thread collects them with Poll(), so callbacks run where the game runs.
class BackendHttp {
public:
    using Callback = std::function<void(const HttpResult&)>;
    static constexpr int TIMEOUT_SECONDS = 10;

    explicit BackendHttp(const std::string& url);
    ~BackendHttp();
    BackendHttp(const BackendHttp&) = delete;
    BackendHttp& operator=(const BackendHttp&) = delete;

    bool Valid() const { return _valid; }
    const std::string& Problem() const { return _problem; }
    // `path` below the address ("/v1/login"); `token` empty for none.
    void Post(const std::string& path, const std::string& body, const std::string& token, Callback done);
    // Runs the callbacks of the answers that arrived; returns how many.
    int Poll();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _valid = false;
    std::string _problem;
};

}  // namespace hex::net
