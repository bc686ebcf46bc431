#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "records/Record.h"

namespace hex {

class IKeyValueStore;
class Session;

// Keeps the current battle's record as it is played, stores it after every change, and keeps
// the ring of recent games, in the store and the session's profile it is given. Part of one Battle.
class Recorder {
public:
    static constexpr int MAX_ARCHIVED = 20;

    Recorder(IKeyValueStore& store, Session& session) : _store(store), _session(session) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The game's current battle (scene code).
    static Recorder& Instance();

    Record& TheRecord() { return _record; }
    const Record& TheRecord() const { return _record; }
    int Step() const { return _step; }
    void SetStep(int step) { _step = step; }
    int InstrsCount() const { return static_cast<int>(_record.Instrs.size()); }
    bool IsEnd() const { return _step >= InstrsCount(); }

    // Store keys of a mode's current record; empty for Playback, which is never stored.
    static std::string GetHeadKey(BattleMode mode);
    static std::string GetBodyKey(BattleMode mode);
    static std::string ArchiveKeyAt(int index) { return "ar" + std::to_string(index); }

    // Starts a new current record of a battle just set up and stores its head.
    void Create(BattleMode mode, const MapInfo& info, const std::vector<Player>& players, std::uint8_t mySeat);
    // Makes a loaded record current.
    void Insert(const Record& record);
    // A round summary, followed by a round marker among the instructions.
    void AddSection(int score, int power, int tiles);
    void AddInstr(const Instr& instr);
    void AddResult(int score, int turns);
    // The instruction at Step, advancing Step; an empty instruction past the end.
    Instr NextStep();

    // Each false when the store refused (logged).
    bool SaveCurrentHead() const;
    bool SaveCurrentBody() const;
    // Moves the current record into the recent games (the caller saves the profile, which
    // holds their keys). False when it could not be stored; then the current keys are kept.
    bool ArchiveCurrent();
    // Readers of a store: a mode's current record, a recent game.
    static std::optional<Record> LoadCurrent(const IKeyValueStore& store, BattleMode mode);
    static std::optional<Record> LoadArchived(const IKeyValueStore& store, const std::string& key);

    // The byte forms. The readers return false on any error; what they filled is then unusable.
    static Bytes SerializeRecordHead(const Record& record);
    static Bytes SerializeRecordBody(const Record& record);
    static Bytes SerializeRecord(const Record& record);
    static bool DeserializeRecordHead(const Bytes& bytes, Record& record);
    static bool DeserializeRecordBody(const Bytes& bytes, Record& record);
    static bool DeserializeRecord(const Bytes& bytes, Record& record);
    // The same forms as stored: Base64 text.
    static std::string EncodeRecord(const Record& record);
    static std::optional<Record> DecodeRecord(const std::string& text, std::string* error = nullptr);

    // A new, unfilled record (tests, new sessions).
    void Reset();

    // Local date and time now as 100-nanosecond intervals since 00:00 on 1 January of year 1.
    static std::int64_t NowTicks();

private:
    bool Store(const std::string& key, const Bytes& bytes) const;

    IKeyValueStore& _store;
    Session& _session;
    Record _record;
    int _step = 0;
};

}  // namespace hex
