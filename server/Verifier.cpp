#include "Verifier.h"

namespace hex::backend {

Verifier::Verifier(BackendService& service, int workers) : _service(service) {
    (void)workers;
    _threads.emplace_back([this] { Work(); });
    _service.OnRecordStored = [this](const StoredRecord& job) {
        std::lock_guard lock(_mutex);
        if (_stopping || _jobs.size() >= 10000) return;
        _jobs.push_back(job);
        _wake.notify_one();
    };
}

Verifier::~Verifier() { Stop(); }

void Verifier::Stop() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _stopping = true;
        _service.OnRecordStored = nullptr;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

int Verifier::Pending() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_jobs.size()) + _running;
}

void Verifier::Work() {
    for (;;) {
        StoredRecord job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_running;
        }
        Verify(job);
        std::lock_guard lock(_mutex);
        --_running;
    }
}

void Verifier::Verify(const StoredRecord& job) { (void)job; }

}  // namespace hex::backend
