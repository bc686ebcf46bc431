// What the playing fuzz targets share: a quiet log, the content tables, and a bounded way to
// play the battle that was set up.
#pragma once
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "base/Storage.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "content/TableDataManager.h"
#include "content/TableFile.h"
#include "records/GameData.h"
#include "records/Recorder.h"

namespace hex::fuzz {

// Once per process: no log output, the built content tables (grades, sizes, maps, styles).
inline void Prepare() {
    static const bool ready = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        NotificationCenter::Instance().SetEnabled(false);
        const char* tables = std::getenv("HEX_TABLES");
        if (!LoadTablesFile(tables != nullptr ? tables : HEX_FUZZ_TABLES_FILE)) std::abort();
        return true;
    }();
    (void)ready;
}

// Every input starts from a clean process state: no battle, no record, a new profile, an
// empty memory store.
inline void Fresh() {
    BattleCore::Instance().Reset();
    Hub::Instance().Reset();
    Recorder::Instance().Reset();
    GameData::Instance().Reset();
    Storage::Install(nullptr);
}

// Plays up to `rounds` rounds: computer players tick; a person's seat plays the record's next
// instruction, and the run stops when the record has none left for it.
inline void Play(int rounds) {
    BattleCore& core = BattleCore::Instance();
    Recorder& recorder = Recorder::Instance();
    for (long ticks = 0; ticks < 200000 && core.Step() != BattleStep::Finish && core.Round() <= rounds; ++ticks) {
        const Player* op = core.Operator();
        if (op == nullptr) return;
        if (op->Automator != 0) {
            core.AI_Tick();
        } else if (recorder.IsEnd()) {
            return;
        } else {
            Hub::Instance().Input(recorder.NextStep(), false);
        }
    }
}

// Keeps every input fast: the rules are linear in the tiles, so small maps find the same faults.
inline constexpr int MAX_FUZZ_TILES = 800;

}  // namespace hex::fuzz
