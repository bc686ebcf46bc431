#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BackendConfig.h"
#include "BackendStore.h"
#include "RateLimiter.h"
#include "BackendRequests.h"

namespace hex::backend {

struct Answer {
    int status = 200;
    std::string body;    // JSON
    int retryAfter = 0;  // seconds, with 429
};

// A ladder record a player stored, to be replayed off the I/O threads.
struct StoredRecord {
    std::string playerId;
    std::string titleId;
    std::string board;   // the statistic the record belongs to
    std::string base64;  // the record as the game stores it
};

// The operations of the backend over one store. Thread-safe; the clock is settable for tests.
class BackendService {
public:
    using ClockFn = std::function<std::int64_t()>;  // milliseconds since 1970, UTC

    BackendService(std::unique_ptr<BackendStore> store, std::map<std::string, Title> titles, BackendLimits limits,
                   ClockFn clock = {});

    Answer Handle(const HttpInput& in, const std::string& peer);
    Answer Serve(const Request& request, const std::string& peer);

    // Called for every record stored under a board's key (for the replay workers).
    std::function<void(const StoredRecord&)> OnRecordStored;

    BackendStore& Store() { return *_store; }
    const std::map<std::string, Title>& Titles() const { return _titles; }
    std::int64_t Now() const;
    // The period version of a title's statistic now (0 when the title does not know it).
    std::int64_t VersionNow(const std::string& titleId, const std::string& name) const;

    static Answer Error(int status, const std::string& code, const std::string& message, int retryAfter = 0);

private:
    Answer Login(const LoginRequest& r);
    Answer Authorized(const Account& who, const RequestBody& body);
    Answer Board(const Account& who, const std::string& name, bool around, int start, int count);
    const StatisticDef* Statistic(const Account& who, const std::string& name) const;

    std::unique_ptr<BackendStore> _store;
    std::map<std::string, Title> _titles;
    BackendLimits _limits;
    ClockFn _clock;
    RateLimiter _rates;
};

}  // namespace hex::backend
