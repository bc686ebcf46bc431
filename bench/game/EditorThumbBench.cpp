// A slot's thumbnail: GenThumb of a full 63 x 63 map (the small tiles, every cell drawn, one
// texture made) against the plain memory work it cannot avoid, filling a 1024 x 1024 board and
// copying the 800 x 640 picture out of it, in the same run. Goal: within a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Log.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/editor/MapThumb.h"

namespace hex {
namespace {

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

bool Ready() {
    static int state = 0;  // 0 not tried, 1 ready, 2 failed
    if (state != 0) return state == 1;
    state = 2;
    App& app = App::Instance();
    if (!app.Running()) {
        AppOptions o;
        o.Headless = true;
        o.Width = 540;
        o.Height = 960;
        if (!app.Init(o)) return false;
        static const bool atExit = [] { return std::atexit([] { App::Instance().Shutdown(); }) == 0; }();
        (void)atExit;
    }
    GameSetting::AssetsRoot = Assets();
    std::string error;
    if (!LoadGameData(&error)) {
        Log::Error("EditorThumbBench: " + error);
        return false;
    }
    state = 1;
    return true;
}

// Every cell drawn: the four tile types in turn, some owned.
MapInfo FullMap() {
    MapInfo m;
    m.MapCol = m.MapRow = 63;
    m.MapData.resize(63 * 63);
    for (std::size_t i = 0; i < m.MapData.size(); ++i) m.MapData[i] = static_cast<std::uint32_t>(1 + i % 4) | 0x8000u;
    return m;
}

void BM_FillAndCopyBoard(benchmark::State& state) {
    std::vector<std::uint32_t> board(1024 * 1024), thumb(800 * 640);
    for (auto _ : state) {
        std::fill(board.begin(), board.end(), MapThumb::CLEAR_COLOR);
        for (int y = 0; y < 640; ++y)
            std::copy_n(board.begin() + (192 + y) * 1024 + 112, 800, thumb.begin() + y * 800);
        benchmark::DoNotOptimize(thumb.data());
        benchmark::ClobberMemory();
    }
}

void BM_GenThumb63(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no engine or assets");
        return;
    }
    const MapInfo map = FullMap();
    MapThumb& thumbs = MapThumb::Instance();
    for (auto _ : state) {
        SpritePtr sprite = thumbs.GenThumb(&map);
        benchmark::DoNotOptimize(sprite.get());
    }
}

BENCHMARK(BM_FillAndCopyBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenThumb63)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
