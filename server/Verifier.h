#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BackendService.h"

namespace hex::backend {

// Replays stored ladder records off the I/O threads and marks the board entries they back.
// The rules still keep one battle per process, so one worker replays them one after another.
class Verifier {
public:
    // `tables`: the game's content table file (scores depend on its grade rows); without it
    // nothing is verified.
    Verifier(BackendService& service, const std::filesystem::path& tables);
    ~Verifier();
    void Stop();
    // Jobs waiting or running (tests wait for 0).
    int Pending();
    // Replays a record; the won ladder battle's score, or none with the reason.
    static std::optional<int> Replay(const std::string& base64, const std::string& board, std::string& why);

private:
    void Work();
    void Verify(const StoredRecord& job);
    bool _ready = false;

    BackendService& _service;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<StoredRecord> _jobs;
    int _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace hex::backend
