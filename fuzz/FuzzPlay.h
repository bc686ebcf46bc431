// What the playing fuzz targets share: a quiet log, the content tables, and a bounded way to
// play the battle that was set up.
#pragma once
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "base/Storage.h"
#include "battle/Battle.h"
#include "content/TableDataManager.h"
#include "content/TableFile.h"
#include "records/Recorder.h"
#include "records/Session.h"

namespace hex::fuzz {

// Once per process: no log output, the built content tables (grades, sizes, maps, styles).
inline void Prepare() {
    static const bool ready = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        const char* tables = std::getenv("HEX_TABLES");
        if (!LoadTablesFile(tables != nullptr ? tables : HEX_FUZZ_TABLES_FILE)) std::abort();
        return true;
    }();
    (void)ready;
}

// Every input plays on a battle of its own, on an empty memory store and a new session.
struct Fresh {
    MemoryKeyValueStore store;
    Session session;
    Battle battle{store, session};
    Fresh() { battle.Bus().SetEnabled(false); }
};

// Plays up to `rounds` rounds: computer players tick; a person's seat plays the record's next
// instruction, and the run stops when the record has none left for it.
inline void Play(Battle& battle, int rounds) {
    BattleCore& core = battle.Core();
    Recorder& recorder = battle.TheRecorder();
    for (long ticks = 0; ticks < 200000 && core.Step() != BattleStep::Finish && core.Round() <= rounds; ++ticks) {
        const Player* op = core.Operator();
        if (op == nullptr) return;
        if (op->Automator != 0) {
            core.AI_Tick();
        } else if (recorder.IsEnd()) {
            return;
        } else {
            battle.TheHub().Input(recorder.NextStep(), false);
        }
    }
}

// Keeps every input fast: the rules are linear in the tiles, so small maps find the same faults.
inline constexpr int MAX_FUZZ_TILES = 800;

}  // namespace hex::fuzz
