/*
 * Holds one battle's record in memory and writes it through to a key-value store as two entries
 * per mode, a head fixed at set-up and a body that grows. Create starts a record, and the Add
 * methods change it and write the whole body again. ArchiveCurrent then packs both parts into one
 * entry of the recent games, lists its key in the session's profile and deletes the two current
 * entries. LoadCurrent and LoadArchived rebuild records from a store; Insert makes such a record
 * current, and NextStep walks its instructions.
 */
#include "records/Recorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "battle/GameConstant.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "battle/Battle.h"
#include "records/Session.h"

namespace hex {

// The Add methods ignore the result, so a refused write is logged and play goes on. The next
// change writes the whole body again, which makes up for the one missed.
bool Recorder::Store(const std::string& key, const Bytes& bytes) const {
    if (key.empty()) return true;  // Playback is never stored
    if (_store.Set(key, Base64::Encode(bytes))) return true;
    Log::Error("Recorder: the store refused " + key);
    return false;
}

// The stored bytes under a key; none (logged) when the text is not Base64.
namespace {

// A missing key is an ordinary case and is not logged; both cases give an empty result.
std::optional<Bytes> Fetch(const IKeyValueStore& store, const std::string& key) {
    const std::optional<std::string> text = store.Get(key);
    if (!text) return std::nullopt;
    std::optional<Bytes> bytes = Base64::Decode(*text);
    if (!bytes) Log::Error("Recorder: " + key + " is not Base64 text");
    return bytes;
}

}  // namespace

Recorder& Recorder::Instance() { return Battle::Current().TheRecorder(); }

// Battles in progress are found by these strings, so changing one would leave a saved battle
// unreachable.
std::string Recorder::GetHeadKey(BattleMode mode) {
    switch (mode) {
        case BattleMode::Challenge: return "rh0";
        case BattleMode::Tournament: return "rh1";
        case BattleMode::Multiplayer: return "rh2";
        case BattleMode::Debugging: return "rh3";
        case BattleMode::Playback: break;
    }
    return {};
}

std::string Recorder::GetBodyKey(BattleMode mode) {
    switch (mode) {
        case BattleMode::Challenge: return "rb0";
        case BattleMode::Tournament: return "rb1";
        case BattleMode::Multiplayer: return "rb2";
        case BattleMode::Debugging: return "rb3";
        case BattleMode::Playback: break;
    }
    return {};
}

void Recorder::Create(BattleMode mode, const MapInfo& info, const std::vector<Player>& players, std::uint8_t mySeat) {
    _record = Record{};
    _record.Version = GameConstant::BATTLE_VERSION;
    _record.Mode = mode;
    _record.TheMapInfo = info;
    _record.Players = players;
    _record.MySeat = mySeat;
    _step = 0;
    // Must follow the assignment of Mode, from which the store key is derived.
    SaveCurrentHead();
    // The empty body too: a body left by the mode's previous battle must never pair with this head.
    SaveCurrentBody();
}

// Nothing is written to the store here; only playback restarts from the first instruction.
void Recorder::Insert(const Record& record) {
    _record = record;
    _step = 0;
}

void Recorder::AddSection(int score, int power, int tiles) {
    _record.Sections.push_back({score, power, tiles});
    // A default-constructed Instr is the round marker, so instructions and rounds stay in order in
    // one list.
    _record.Instrs.emplace_back();
    SaveCurrentBody();
}

void Recorder::AddInstr(const Instr& instr) {
    _record.Instrs.push_back(instr);
    SaveCurrentBody();
}

void Recorder::AddResult(int score, int turns) {
    _record.Score = score;
    _record.Turns = turns;
    _record.Ticks = NowTicks();
    SaveCurrentBody();
}

Instr Recorder::NextStep() {
    // SetStep takes any number, so a negative step is caught here too. The empty result looks the
    // same as a round marker; IsEnd tells the end of the record from a new round.
    if (_step < 0 || IsEnd()) return Instr{};
    return _record.Instrs[static_cast<std::size_t>(_step++)];
}

bool Recorder::SaveCurrentHead() const { return Store(GetHeadKey(_record.Mode), SerializeRecordHead(_record)); }

bool Recorder::SaveCurrentBody() const { return Store(GetBodyKey(_record.Mode), SerializeRecordBody(_record)); }

bool Recorder::ArchiveCurrent() {
    std::vector<std::string>& keys = _session.TheProfile.RecordKeys;
    std::string key;
    bool reuseOldest = false;
    if (static_cast<int>(keys.size()) < MAX_ARCHIVED) {
        // Normally the next number: five games stored gives ar5. If the list holds only ar0 and
        // ar2, the count names ar2, which is taken; the search then tries ar0, also taken, and
        // settles on ar1.
        key = ArchiveKeyAt(static_cast<int>(keys.size()));
        // A list that lost entries could name the next key already; never store two games under one key.
        for (int i = 0; std::find(keys.begin(), keys.end(), key) != keys.end() && i < MAX_ARCHIVED; ++i)
            key = ArchiveKeyAt(i);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) reuseOldest = true;
    } else {
        reuseOldest = true;
    }
    // The oldest game's key is used again and its stored text overwritten. The key then moves to
    // the end of the list, so age follows from the list order and not from the number in the key.
    if (reuseOldest) key = keys.front();
    // The store comes before any change to the list or the current entries, so a refusal leaves
    // both as they were.
    if (!_store.Set(key, EncodeRecord(_record))) {
        Log::Error("Recorder.ArchiveCurrent: the store refused " + key + "; the current record stays");
        return false;
    }
    if (reuseOldest) keys.erase(keys.begin());
    keys.push_back(key);
    const std::string head = GetHeadKey(_record.Mode);
    // Playback has no current entries to delete. For the other modes the deletion comes last, so
    // an interruption before it leaves the game stored twice, not lost.
    if (!head.empty()) {
        _store.Delete(head);
        _store.Delete(GetBodyKey(_record.Mode));
    }
    return true;
}

// Needs both parts: a missing one gives an empty result without a log entry, while a damaged one
// is logged under its key.
std::optional<Record> Recorder::LoadCurrent(const IKeyValueStore& store, BattleMode mode) {
    const std::string headKey = GetHeadKey(mode);
    const std::string bodyKey = GetBodyKey(mode);
    if (headKey.empty() || !store.Has(headKey) || !store.Has(bodyKey)) return std::nullopt;
    const std::optional<Bytes> head = Fetch(store, headKey);
    const std::optional<Bytes> body = Fetch(store, bodyKey);
    if (!head || !body) return std::nullopt;
    Record record;
    if (!DeserializeRecordHead(*head, record)) {
        Log::Error("Recorder.LoadCurrent: " + headKey + " is damaged or ends early");
        return std::nullopt;
    }
    if (!DeserializeRecordBody(*body, record)) {
        Log::Error("Recorder.LoadCurrent: " + bodyKey + " is damaged or ends early");
        return std::nullopt;
    }
    return record;
}

std::optional<Record> Recorder::LoadArchived(const IKeyValueStore& store, const std::string& key) {
    const std::optional<std::string> text = store.Get(key);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<Record> record = DecodeRecord(*text, &error);
    if (!record) Log::Error("Recorder.LoadArchived: " + key + ": " + error);
    return record;
}

void Recorder::Reset() {
    _record = Record{};
    _step = 0;
}

std::int64_t Recorder::NowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The local calendar date is counted in days as if it were UTC, which keeps the result in
    // local time. tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const sys_days day = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
    // Local 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000 seconds.
    const std::int64_t seconds = static_cast<std::int64_t>(day.time_since_epoch().count()) * 86400 +
                                 local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // std::tm stops at whole seconds, so the rest comes from the clock itself: a quarter of a
    // second is 250000000 ns, or 2500000 units.
    const std::int64_t fraction =
        duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1000000000 / 100;  // 100 ns units
    constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000;  // 1970-01-01 counted from year 1
    return UNIX_EPOCH_TICKS + seconds * 10000000 + fraction;
}

}  // namespace hex
