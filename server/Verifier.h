#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "BackendService.h"

namespace hex::backend {

// Replays stored ladder records off the I/O threads and marks the board entries they back.
class Verifier {
public:
    Verifier(BackendService& service, int workers);
    ~Verifier();
    void Stop();
    // Jobs waiting or running (tests wait for 0).
    int Pending();

private:
    void Work();
    void Verify(const StoredRecord& job);

    BackendService& _service;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<StoredRecord> _jobs;
    int _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace hex::backend
