#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BackendService.h"
#include "base/Storage.h"

namespace hex::backend {

// What a replay may keep: an empty store in memory of its own, so replays on several workers
// share nothing and none reaches the game's process-wide store. It counts writes, which a
// replay should never make.
class ReplayStore final : public IKeyValueStore {
public:
    bool Has(const std::string& key) const override { return _values.Has(key); }
    std::optional<std::string> Get(const std::string& key) const override { return _values.Get(key); }
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    int Writes() const { return _writes; }

private:
    MemoryKeyValueStore _values;
    int _writes = 0;
};

// Replays stored ladder records off the I/O threads and marks the board entries they back.
// Each worker replays on a battle, session and store of its own.
class Verifier {
public:
    // `tables`: the game's content table file (scores depend on its grade rows); without it
    // nothing is verified.
    Verifier(BackendService& service, const std::filesystem::path& tables, int workers = 2);
    ~Verifier();
    void Stop();
    // Jobs waiting or running (tests wait for 0).
    int Pending();
    // Writes replays made to their stores (should stay 0).
    int StoreWrites() const { return _storeWrites.load(); }
    // Replays a record on `store`; the won ladder battle's score, or none with the reason.
    // `digest`, when given, receives the battle state's digest where the replay stopped.
    static std::optional<int> Replay(const std::string& base64, const std::string& board, IKeyValueStore& store,
                                     std::string& why, std::uint64_t* digest = nullptr);

private:
    void Work();
    void Verify(const StoredRecord& job);
    bool _ready = false;

    BackendService& _service;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<StoredRecord> _jobs;
    int _running = 0;
    std::atomic<int> _storeWrites{0};
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace hex::backend
