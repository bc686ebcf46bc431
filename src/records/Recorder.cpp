#include "records/Recorder.h"

#include <chrono>
#include <ctime>

#include "battle/GameConstant.h"

namespace hex {

Recorder& Recorder::Instance() {
    static Recorder instance;
    return instance;
}

void Recorder::Create(BattleMode mode, const MapInfo& info, const std::vector<Player>& players, std::uint8_t mySeat) {
    _record = Record{};
    _record.Version = GameConstant::BATTLE_VERSION;
    _record.Mode = mode;
    _record.TheMapInfo = info;
    _record.Players = players;
    _record.MySeat = mySeat;
    _step = 0;
}

void Recorder::Insert(const Record& record) {
    _record = record;
    _step = 0;
}

void Recorder::AddSection(int score, int power, int tiles) {
    _record.Sections.push_back({score, power, tiles});
    _record.Instrs.emplace_back();
}

void Recorder::AddInstr(const Instr& instr) { _record.Instrs.push_back(instr); }

void Recorder::AddResult(int score, int turns) {
    _record.Score = score;
    _record.Turns = turns;
    _record.Ticks = NowTicks();
}

Instr Recorder::NextStep() {
    if (_step < 0 || IsEnd()) return Instr{};
    return _record.Instrs[static_cast<std::size_t>(_step++)];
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
    const sys_days day = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
    const std::int64_t seconds = static_cast<std::int64_t>(day.time_since_epoch().count()) * 86400 +
                                 local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const std::int64_t fraction =
        duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1000000000 / 100;  // 100 ns units
    constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000;  // 1970-01-01 counted from year 1
    return UNIX_EPOCH_TICKS + seconds * 10000000 + fraction;
}

}  // namespace hex
