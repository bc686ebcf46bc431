// Opening chapter 1 from the chapter list: the popup comes up and its twelve map thumbnails
// are drawn one a frame. The slowest of those frames is timed against idle frames in the same
// run (goal: at most twice as long): of the chapter list before, and of the open chapter once
// every thumbnail is drawn (the software renderer's cost of showing twelve pictures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Log.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/frontend/GatePages.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {
namespace {

constexpr float FRAME = 1.0f / 60;

std::filesystem::path Assets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "apps" / "hexpanse" / "assets";
}

GateCatalogPage* OpenChallenge() {
    static int state = 0;  // 0 not tried, 1 ready, 2 failed
    App& app = App::Instance();
    if (state == 0) {
        state = 2;
        if (!app.Running()) {
            AppOptions o;
            o.Headless = true;
            o.Width = 540;
            o.Height = 960;
            if (!app.Init(o)) return nullptr;
        }
        GameSetting::AssetsRoot = Assets();
        std::string error;
        if (!LoadGameData(&error)) {
            Log::Error("CampaignBench: " + error);
            return nullptr;
        }
        RegisterBattleScene();
        RegisterChallengeScene();
        // Every frame drawn: a resting loop skips the idle ones, and they are the baseline.
        app.SetResting(false);
        state = 1;
    }
    if (state != 1) return nullptr;
    if (app.ActiveSceneName() != "Challenge") {
        app.LoadScene("Challenge");
        for (int i = 0; i < 30; ++i) app.Frame(FRAME);  // the chapter thumbnails, one a frame
        // Shut down before the engine's statics made by the scene go away at exit.
        static const bool atExit = [] { return std::atexit([] { App::Instance().Shutdown(); }) == 0; }();
        (void)atExit;
    }
    Node* page = app.ActiveScene() != nullptr ? app.ActiveScene()->Ui().Find("GateCatalogPage") : nullptr;
    return page != nullptr ? page->Get<GateCatalogPage>() : nullptr;
}

double FrameSeconds() {
    const auto start = std::chrono::steady_clock::now();
    App::Instance().Frame(FRAME);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ChallengeIdleFrame(benchmark::State& state) {
    if (OpenChallenge() == nullptr) {
        state.SkipWithError("no engine or assets");
        return;
    }
    for (auto _ : state) state.SetIterationTime(FrameSeconds());
}

void BM_OpenChapterSlowestFrame(benchmark::State& state) {
    GateCatalogPage* catalog = OpenChallenge();
    if (catalog == nullptr) {
        state.SkipWithError("no engine or assets");
        return;
    }
    for (auto _ : state) {
        // The tap's frame opens the page.
        const auto start = std::chrono::steady_clock::now();
        catalog->ShowGateChapterPage(1);
        double slowest = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + FrameSeconds();
        for (int i = 0; i < 16; ++i) slowest = std::max(slowest, FrameSeconds());
        state.SetIterationTime(slowest);
        state.PauseTiming();
        if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel();
        App::Instance().Frame(FRAME);
        state.ResumeTiming();
    }
}

void BM_OpenChapterIdleFrame(benchmark::State& state) {
    GateCatalogPage* catalog = OpenChallenge();
    if (catalog == nullptr) {
        state.SkipWithError("no engine or assets");
        return;
    }
    catalog->ShowGateChapterPage(1);
    for (int i = 0; i < 20; ++i) App::Instance().Frame(FRAME);
    for (auto _ : state) state.SetIterationTime(FrameSeconds());
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel();
    App::Instance().Frame(FRAME);
}

BENCHMARK(BM_ChallengeIdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChapterSlowestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChapterIdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
