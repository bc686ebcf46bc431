// What the game costs while it waits for the person: CPU seconds over 10 s of real time of the
// real loop (frame, then rest or keep to 60 frames a second) on the software renderer, beside
// the same wait with resting off (capped at 60 frames a second) and the loop that neither rests
// nor caps (the baseline), in the same run. Counters: cpu_pct (of one core), drawn and skipped
// frames. In the expand step the ripples move in a few held steps a second, so it rests between
// them. Run: build/release/bench/hexgame_bench --benchmark_filter=Rest
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {
namespace {

constexpr double WAIT_SECONDS = 10;

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

MemoryKeyValueStore g_store;

bool Ready() {
    static int state = 0;  // 0 not tried, 1 ready, 2 failed
    if (state != 0) return state == 1;
    state = 2;
    Storage::Install(&g_store);
    AppOptions o;
    o.Headless = true;  // the offscreen software renderer: no vsync, the worst case
    o.Audio = false;
    o.Width = 540;
    o.Height = 960;
    App& app = App::Instance();
    if (!app.Init(o)) return false;
    GameSetting::AssetsRoot = Assets();
    std::string error;
    if (!LoadGameData(&error)) {
        Log::Error("RestBench: " + error);
        return false;
    }
    RegisterBattleScene();
    Battle::Current().SetSeedSource([] { return 20261225; });
    static const bool atExit = [] { return std::atexit([] { App::Instance().Shutdown(); }) == 0; }();
    (void)atExit;
    state = 1;
    return true;
}

BattlePage* Page() {
    Scene* scene = App::Instance().ActiveScene();
    Node* n = scene != nullptr ? scene->Ui().Find("BattlePage") : nullptr;
    return n != nullptr ? n->Get<BattlePage>() : nullptr;
}

// The loop as it was before it could rest: frame after frame, as fast as it goes.
void Spin(double seconds) {
    using clock = std::chrono::steady_clock;
    App& app = App::Instance();
    const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    auto last = clock::now();
    while (clock::now() < end) {
        const auto now = clock::now();
        app.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// The real loop for `seconds` of real time.
void Loop(double seconds) {
    using clock = std::chrono::steady_clock;
    App& app = App::Instance();
    const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    auto last = clock::now();
    while (clock::now() < end) {
        const auto now = clock::now();
        app.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        app.Pace(now);
    }
}

enum class Wait { Expand, Grow, Pause };

// A fresh two-seat ladder battle in the person's turn, past the opening, in the given state.
bool Prepare(Wait wait, std::string* error) {
    BattleLaunch launch;
    launch.Map = 1001;
    launch.Size = 1;
    launch.Grade = 1;
    if (!StartBattle(launch, error)) return false;
    App& app = App::Instance();
    app.SetResting(false);
    for (int i = 0; i < 600 && !(BattleCore::Instance().IsMyTurn() && Page() && Page()->BottomActived()); ++i)
        app.Frame(1.0f / 60);
    Loop(3.5);  // the opening curtain and the bar
    BattlePage* page = Page();
    if (page == nullptr || !BattleCore::Instance().IsMyTurn()) {
        *error = "the person's turn never came";
        return false;
    }
    if (wait == Wait::Grow) {
        page->NextStep();
        Loop(1);
    } else if (wait == Wait::Pause) {
        page->Pause();
        Loop(1);
    }
    return true;
}

enum class Pacing { Spin, Capped, Rest };

void BM_Rest(benchmark::State& state, Wait wait, Pacing pacing) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    App& app = App::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!Prepare(wait, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app.SetResting(pacing == Pacing::Rest);
        const long long drawn = app.FramesDrawn(), skipped = app.FramesSkipped();
        state.ResumeTiming();
        const double cpu = CpuSeconds();
        if (pacing == Pacing::Spin) Spin(WAIT_SECONDS);
        else Loop(WAIT_SECONDS);
        const double used = CpuSeconds() - cpu;
        state.counters["cpu_s"] = used;
        state.counters["cpu_pct"] = 100 * used / WAIT_SECONDS;
        state.counters["drawn"] = static_cast<double>(app.FramesDrawn() - drawn);
        state.counters["skipped"] = static_cast<double>(app.FramesSkipped() - skipped);
        app.SetResting(true);
    }
}

// Spin: no frame cap and no rest (the baseline); Capped: 60 frames a second, no rest; Rest.
BENCHMARK_CAPTURE(BM_Rest, GrowStep_Spin, Wait::Grow, Pacing::Spin)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, GrowStep_Capped, Wait::Grow, Pacing::Capped)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, GrowStep_Rest, Wait::Grow, Pacing::Rest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, PausePanel_Spin, Wait::Pause, Pacing::Spin)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, PausePanel_Capped, Wait::Pause, Pacing::Capped)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, PausePanel_Rest, Wait::Pause, Pacing::Rest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, ExpandStep_Spin, Wait::Expand, Pacing::Spin)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, ExpandStep_Capped, Wait::Expand, Pacing::Capped)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Rest, ExpandStep_Rest, Wait::Expand, Pacing::Rest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hex
