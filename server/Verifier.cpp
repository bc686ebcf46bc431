/*
 * Checks uploaded battle records by playing them again. The constructor loads the content tables,
 * starts the workers and hooks the service's record callback, which queues jobs under the mutex.
 * Each worker takes a job, replays it with the lock released and marks the board entry when the
 * replay is a win with the score the record claims. Stopping clears the hook, wakes the workers
 * and joins them, dropping jobs still queued.
 */
#include "Verifier.h"

#include "base/Log.h"
#include "base/Storage.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Notification.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/TableFile.h"
#include "records/Recorder.h"
#include "records/Session.h"

namespace hex::backend {

namespace {

constexpr long MAX_STEPS = 1000000;
// Round 1000 is still played; the replay loop ends once the round passes it.
constexpr int MAX_ROUNDS = 1000;

// Remembers how the battle ended: 1 for a win, -1 for a loss, 0 while no end with a bool payload
// was announced.
class EndWatcher final : public INotificationSubscriber {
public:
    std::vector<std::string> AttentionList() override { return {NotificationName::NotifyBattleEnd}; }
    void Notify(const Notification& n) override {
        if (const bool* won = n.Data<bool>()) result = *won ? 1 : -1;
    }
    int result = 0;
};

}  // namespace

bool ReplayStore::Set(const std::string& key, const std::string& value) {
    ++_writes;
    return _values.Set(key, value);
}

bool ReplayStore::Delete(const std::string& key) {
    ++_writes;
    return _values.Delete(key);
}

Verifier::Verifier(BackendService& service, const std::filesystem::path& tables, int workers) : _service(service) {
    std::string error;
    _ready = LoadTablesFile(tables, &error);
    if (!_ready) Log::Warning("backend: no content tables (" + error + "); uploaded records are not verified");
    // At least one worker starts, even for a count of 0 or less. _ready is settled before this, so
    // the threads never see it change.
    for (int k = 0; k < std::max(1, workers); ++k) _threads.emplace_back([this] { Work(); });
    _service.OnRecordStored = [this](const StoredRecord& job) {
        std::lock_guard lock(_mutex);
        // A full queue drops the new record instead of blocking the thread that stored it; that
        // record simply stays unverified.
        if (_stopping || !_ready || _jobs.size() >= 10000) return;
        _jobs.push_back(job);
        _wake.notify_one();
    };
}

Verifier::~Verifier() { Stop(); }

void Verifier::Stop() {
    {
        std::lock_guard lock(_mutex);
        // Makes a second call harmless, such as the destructor's after an explicit Stop: the
        // threads are joined once.
        if (_stopping) return;
        _stopping = true;
    }
    _service.OnRecordStored = nullptr;
    _wake.notify_all();
    // The mutex must be free here, since a worker needs it to wake, see _stopping and return. A
    // replay already running is finished first.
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
            // Raised under the same lock as the pop, so Pending never misses a job between leaving
            // the queue and running.
            ++_running;
        }
        Verify(job);
        std::lock_guard lock(_mutex);
        --_running;
    }
}

std::optional<int> Verifier::Replay(const std::string& base64, const std::string& board, IKeyValueStore& store,
                                    std::string& why, std::uint64_t* digest) {
    std::optional<Record> record = Recorder::DecodeRecord(base64, &why);
    if (!record) return std::nullopt;
    if (record->Mode != BattleMode::Tournament) {
        why = "not a ladder battle";
        return std::nullopt;
    }
    // A record with GameEntry 3 is accepted for the board "LADDER3" alone, so a win on one map
    // cannot back another map's entry.
    if (board != "LADDER" + std::to_string(record->TheMapInfo.GameEntry)) {
        why = "a battle on another map";
        return std::nullopt;
    }
    if (record->Instrs.empty()) {
        why = "no instructions";
        return std::nullopt;
    }
    // A battle of its own for every replay: nothing of one record reaches the next.
    Session session;
    Battle battle(store, session);
    EndWatcher watcher;
    battle.Bus().AddSubscriber(&watcher);
    BattleCore& core = battle.Core();
    std::optional<int> score;
    if (!core.InitReplay(*record, &why)) {
        battle.Bus().RemoveSubscriber(&watcher);
        return std::nullopt;
    }
    Recorder& recorder = battle.TheRecorder();
    long steps = 0;
    // Step runs first in each pass. The two limits end a replay that would never finish: the body
    // runs at most 999,999 times.
    while (core.Step() != BattleStep::Finish && core.Round() <= MAX_ROUNDS && ++steps < MAX_STEPS) {
        // Turns without an operator or with an automated one are played by the AI; the others take
        // the next recorded instruction, and the replay stops when none is left.
        if (core.Operator() == nullptr || core.Operator()->Automator != 0) {
            core.AI_Tick();
        } else if (recorder.IsEnd()) {
            break;
        } else {
            battle.TheHub().Input(recorder.NextStep(), false);
        }
    }
    // The watcher is declared after the battle and so destroyed before it; unsubscribing keeps the
    // bus from holding a dead pointer.
    battle.Bus().RemoveSubscriber(&watcher);
    // Written for lost and unfinished battles too, but left untouched by the earlier returns.
    if (digest != nullptr) *digest = core.StateDigest();
    if (watcher.result != 1) {
        why = watcher.result == 0 ? "the battle does not end" : "not a win";
        return std::nullopt;
    }
    score = core.CalScore(core.MySeat());
    if (*score != record->Score) {
        why = "the record's score " + std::to_string(record->Score) + " is not the replayed " + std::to_string(*score);
        return std::nullopt;
    }
    return score;
}


void Verifier::Verify(const StoredRecord& job) {
    std::string why;
    std::optional<int> score;
    try {
        ReplayStore store;
        score = Replay(job.base64, job.board, store, why);
        _storeWrites += store.Writes();
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!score) {
        Log::Info("backend: the record of player " + job.playerId + " on " + job.board + " is not verified: " + why);
        return;
    }
    _service.Store().MarkVerified(job.playerId, job.board, _service.VersionNow(job.titleId, job.board), *score);
    Log::Info("backend: the record of player " + job.playerId + " on " + job.board + " backs the score " +
              std::to_string(*score));
}

}  // namespace hex::backend
