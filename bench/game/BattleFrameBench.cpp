// A whole frame of the battle scene on the largest map (12 seats, 35 x 29 cells, fog, ripples,
// a wrap-around map so every cell is re-placed each frame) with the software renderer, against
// an empty frame of the same loop in the same run. Run with --benchmark_repetitions for medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "base/Log.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/BattleScene.h"

namespace hex {
namespace {

constexpr float FRAME = 1.0f / 60;

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

bool Ready() {
    static int state = 0;  // 0 not tried, 1 ready, 2 failed
    if (state != 0) return state == 1;
    state = 2;
    AppOptions o;
    o.Headless = true;
    o.Width = 540;
    o.Height = 960;
    o.Rest = false;  // every frame drawn: the frame's cost is what is measured
    App& app = App::Instance();
    if (!app.Init(o)) return false;
    GameSetting::AssetsRoot = Assets();
    std::string error;
    if (!LoadGameData(&error)) {
        Log::Error("BattleFrameBench: " + error);
        return false;
    }
    RegisterBattleScene();
    App::RegisterScene("Empty", [](Scene&) {});
    Battle::Current().SetSeedSource([] { return 20261223; });
    state = 1;
    return true;
}

void RunScene(benchmark::State& state, const std::string& scene) {
    App& app = App::Instance();
    app.LoadScene(scene);
    for (int i = 0; i < 30; ++i) app.Frame(FRAME);  // opening fades and the first layout
    // The app is shut down before the engine's other statics go away at exit.
    static const bool atExit = [] { return std::atexit([] { App::Instance().Shutdown(); }) == 0; }();
    (void)atExit;
    for (auto _ : state) {
        app.Frame(FRAME);
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(app.LastFrameQuads());
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    RunScene(state, "Empty");
}

void BM_BattleFrameLargestMap(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    BattleLaunch launch;
    launch.Map = 1003;  // a wrap-around map
    launch.Size = 6;    // 12 seats
    launch.Grade = 4;   // fog
    std::string error;
    if (!StartBattle(launch, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunScene(state, "Battle");
    state.counters["cells"] = BattleCore::Instance().TheMap().TileCount();
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
