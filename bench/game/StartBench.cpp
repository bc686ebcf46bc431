// From a cold start to the home page's first frame (engine start, fonts, the cover's loading of
// packages, sprite sheet, tables, profile and achievements, the home page built and drawn),
// against a bare SDL window's first present, both headless on the software renderer in the
// same run. Compare the ratio of the two times. Shutting down is not timed on either side.
// The engine's empty frame and the home page drawn again show how much of the start is the
// engine and the drawing alone.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "base/Log.h"
#include "base/Storage.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/frontend/CoverPage.h"
#include "scenes/frontend/GlobalScript.h"
#include "scenes/frontend/HomePage.h"

namespace hex {
namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int W = 540, H = 960;

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

void BM_BareWindowFirstPresent(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (auto _ : state) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            state.SkipWithError("no SDL");
            return;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 27, 40, 56, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(surface->pixels);
        state.PauseTiming();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_Quit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowFirstPresent)->Unit(benchmark::kMillisecond);

// The window the game opens headless, at the benchmarks' size.
AppOptions Headless() {
    AppOptions o;
    o.Headless = true;
    o.Audio = false;
    o.Width = W;
    o.Height = H;
    return o;
}

// The engine alone (window, renderer, fonts) to the first frame of an empty scene: the part of
// the start that is not the game's loading.
void BM_EngineStartToEmptyFrame(benchmark::State& state) {
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    App& app = App::Instance();
    App::RegisterScene("Empty", [](Scene&) {});
    for (auto _ : state) {
        if (!app.Init(Headless())) {
            state.SkipWithError("no engine");
            break;
        }
        app.LoadScene("Empty");
        app.Frame(FRAME);
        state.PauseTiming();
        app.Shutdown();
        state.ResumeTiming();
    }
    Log::SetSink(previous);
}
BENCHMARK(BM_EngineStartToEmptyFrame)->Unit(benchmark::kMillisecond);

// The interface sprite sheet as the start loads it: its first page, the icons the cover and the
// home page draw. Arg 1 also reads the second page (the tile styles and achievements), as the
// first page that draws one of those does.
void BM_SpriteSheetLoad(benchmark::State& state) {
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    App& app = App::Instance();
    if (!app.Init(Headless())) {
        state.SkipWithError("no engine");
        Log::SetSink(previous);
        return;
    }
    GameSetting::AssetsRoot = Assets();
    GameSetting::Init();
    const AssetBundleHead& head = GameSetting::AbHeadDict[AssetBundleKey::UiAtlas];
    if (AssetBundleManager::LoadNow(head.Name, head.Version)) state.SkipWithError("no sprite sheet");
    for (auto _ : state) {
        GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet);
        if (state.range(0) != 0 && !GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, "TileStyle1001"))
            state.SkipWithError("no second page");
        GlobalAsset::ClearSpriteSheet();
    }
    app.Shutdown();
    AssetBundleManager::Reset();
    Log::SetSink(previous);
}
BENCHMARK(BM_SpriteSheetLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A new player's start, as a player's window loads (as much as fits in a frame), up to the home
// page's first frame; the frames it took. False when it did not get there.
bool StartToHome(App& app, MemoryKeyValueStore& store, int& frames) {
    Storage::Install(&store);
    GameData::Instance().Reset();
    CoverPage::SetLoadingPace(GameLoading::Pace::FrameBudget);
    if (!app.Init(Headless())) return false;
    GameSetting::AssetsRoot = Assets();
    InstallGlobalScript(app, std::filesystem::temp_directory_path());
    RegisterCoverScene();
    RegisterHomeScene();
    RegisterBattleScene();
    app.LoadScene("Cover");
    frames = 0;
    while (app.ActiveSceneName() != "Home" && frames < 600) {
        app.Frame(FRAME);
        ++frames;
    }
    // The frame that switches scenes draws the new page before its first update (empty);
    // the next is the home page's first frame.
    app.Frame(FRAME);
    ++frames;
    return app.ActiveSceneName() == "Home";
}

// Nothing carries over to the next start.
void ShutDown(App& app) {
    app.Shutdown();
    AssetBundleManager::Reset();
    GlobalAsset::ClearSpriteSheet();
    TableDataManager::Reset();
    Storage::Install(nullptr);
}

void BM_StartToHomeFirstFrame(benchmark::State& state) {
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    App& app = App::Instance();
    for (auto _ : state) {
        MemoryKeyValueStore store;  // a machine that has never run the game
        int frames = 0;
        const bool home = StartToHome(app, store, frames);
        state.PauseTiming();
        if (!home) state.SkipWithError("the cover did not reach the home page");
        state.counters["frames"] = frames;
        ShutDown(app);
        state.ResumeTiming();
    }
    Log::SetSink(previous);
}
BENCHMARK(BM_StartToHomeFirstFrame)->Unit(benchmark::kMillisecond);

// The home page drawn again with nothing new to load or render: the least a start that shows it
// can cost on this renderer, beside the engine's own start.
void BM_HomePageFrameAgain(benchmark::State& state) {
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    App& app = App::Instance();
    MemoryKeyValueStore store;
    int frames = 0;
    if (!StartToHome(app, store, frames)) state.SkipWithError("the cover did not reach the home page");
    app.SetResting(false);  // draw every frame, changed or not
    for (auto _ : state) app.Frame(FRAME);
    ShutDown(app);
    Log::SetSink(previous);
}
BENCHMARK(BM_HomePageFrameAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
