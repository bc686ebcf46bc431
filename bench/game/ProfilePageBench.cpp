// Opening the profile page with 20 recent games of 3,000 instructions each (reading them from
// the store, the statistics blocks, one row with its graph per game, and the first layout),
// against only decoding the same 20 stored records in the same run. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/Log.h"
#include "base/Storage.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Ui.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/frontend/ProfilePage.h"

namespace hex {
namespace {

// Ready sets the data up once for the whole process: it starts a headless engine, loads the game
// data, installs an in-memory store and fills it with encoded records whose keys go into the
// profile. Both benchmarks call it first and skip when it fails. One then decodes the records by
// those keys, while the other builds, lays out and destroys a page that is handed no data and has
// to find it through the shared profile and store.
constexpr int RECORDS = 20;
constexpr int INSTRS = 3000;
constexpr int ROUNDS = 60;

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

// Twenty stored ladder records of a 12-seat battle: 60 rounds, 3,000 instructions each.
MemoryKeyValueStore& Store() {
    static MemoryKeyValueStore store;
    return store;
}

Record MakeRecord(int k) {
    Record r;
    r.Version = 17;
    r.Mode = BattleMode::Tournament;
    r.TheMapInfo.GameEntry = 1001 + k % 5;
    r.TheMapInfo.GameGrade = 1 + k % 4;
    r.TheMapInfo.MaxPlayers = 12;
    r.TheMapInfo.MapCol = 35;
    r.TheMapInfo.MapRow = 29;
    for (int s = 1; s <= 12; ++s) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        p.Automator = s == 1 ? 0 : 3;
        p.Style = 1000 + s;
        p.Name = "Player " + std::to_string(s);
        r.Players.push_back(p);
    }
    r.Score = 10000 + k;
    r.Turns = ROUNDS;
    r.Ticks = 639'337'908'300'000'000LL + k * 10'000'000LL;
    for (int i = 0; i < ROUNDS; ++i) r.Sections.push_back({i * 37 % 500, i * 11, i % 40});
    for (int i = 0; i < INSTRS; ++i) {
        // Every 50th instruction (3000 / 60) is an empty one, at i = 0, 50, 100 and so on, which
        // makes 60 of them, as many as the record has sections. The others name seat 1 and a tile
        // index below 1015, the 35 x 29 cells of the map set above.
        if (i % (INSTRS / ROUNDS) == 0) r.Instrs.emplace_back(Instr::CODE_EMPTY, 0, 0, 0);
        else r.Instrs.emplace_back(i % 3 == 0 ? Instr::CODE_GROWUP : Instr::CODE_EXPAND, 1,
                                   static_cast<std::uint16_t>(i % 1015), static_cast<std::uint16_t>(i % 9 + 1));
    }
    return r;
}

bool Ready() {
    static int state = 0;
    if (state != 0) return state == 1;
    // Failure is assumed until the end is reached, so an early return sticks: later calls answer
    // false at once and do not start the engine again.
    state = 2;
    AppOptions o;
    o.Headless = true;
    if (!App::Instance().Init(o)) return false;
    GameSetting::AssetsRoot = Assets();
    std::string error;
    if (!LoadGameData(&error)) {
        Log::Error("ProfilePageBench: " + error);
        return false;
    }
    Storage::Install(&Store());
    Profile& profile = GameData::Instance().TheProfile;
    profile.RecordKeys.clear();
    for (int k = 0; k < RECORDS; ++k) {
        const std::string key = Recorder::ArchiveKeyAt(k);
        Store().Set(key, Recorder::EncodeRecord(MakeRecord(k)));
        profile.RecordKeys.push_back(key);
    }
    // The five maps that 1001 + k % 5 gives the records.
    for (int m = 1001; m <= 1005; ++m) profile.Maps[m] = true;
    // Exit handlers run in reverse order of registration. The store was constructed before this
    // one is registered, so the engine shuts down while the installed store still exists.
    static const bool atExit = [] { return std::atexit([] { App::Instance().Shutdown(); }) == 0; }();
    (void)atExit;
    state = 1;
    return true;
}

void BM_DecodeRecentGames(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    std::size_t instrs = 0;
    for (auto _ : state) {
        for (const std::string& key : GameData::Instance().TheProfile.RecordKeys) {
            std::optional<Record> r = Recorder::LoadArchived(Storage::Instance(), key);
            // A key that yields no record adds 0 and the pass goes on; a full pass adds 20 x 3,000
            // = 60,000.
            instrs += r ? r->Instrs.size() : 0;
        }
        benchmark::DoNotOptimize(instrs);
    }
}

void BM_OpenProfilePage(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    Canvas canvas;
    canvas.Resize(1080, 1920);
    int rows = 0;
    for (auto _ : state) {
        Node* page = canvas.AddChild(BuildProfilePage());
        auto* ctrl = page->Get<ProfilePage>();
        ctrl->Init();
        canvas.Layout();
        rows = static_cast<int>(ctrl->Records().size());
        // The canvas outlives the loop, so each page is taken down before the next is added. This
        // work is inside the timed part.
        page->Destroy();
        Node::FlushDestroyed();
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_DecodeRecentGames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProfilePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
