#pragma once
#include <cstdint>
#include <vector>

#include "records/Record.h"

namespace hex {

// Keeps the current battle's record as it is played. One process-wide instance.
class Recorder {
public:
    static Recorder& Instance();

    Record& TheRecord() { return _record; }
    const Record& TheRecord() const { return _record; }
    int Step() const { return _step; }
    void SetStep(int step) { _step = step; }
    int InstrsCount() const { return static_cast<int>(_record.Instrs.size()); }
    bool IsEnd() const { return _step >= InstrsCount(); }

    // Starts a new current record of a battle just set up.
    void Create(BattleMode mode, const MapInfo& info, const std::vector<Player>& players, std::uint8_t mySeat);
    // Makes a loaded record current.
    void Insert(const Record& record);
    // A round summary, followed by a round marker among the instructions.
    void AddSection(int score, int power, int tiles);
    void AddInstr(const Instr& instr);
    void AddResult(int score, int turns);
    // The instruction at Step, advancing Step; an empty instruction past the end.
    Instr NextStep();

    // A new, unfilled record (tests, new sessions).
    void Reset();

    // Local date and time now as 100-nanosecond intervals since 00:00 on 1 January of year 1.
    static std::int64_t NowTicks();

private:
    Record _record;
    int _step = 0;
};

}  // namespace hex
