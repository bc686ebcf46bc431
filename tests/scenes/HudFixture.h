#pragma once
// A battle with the battle page on a canvas, driven frame by frame like the game loop does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "base/Storage.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "online/backend/LadderData.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/UiNotificationName.h"

namespace hex::test {

// The battle is the game's current one, on the game's session, for the scenes to find.
class HudTest : public BattleTest {
protected:
    HudTest() : BattleTest(GameData::Instance()) {}
    void SetUp() override {
        BattleTest::SetUp();
        GameData::Instance().Reset();
        Battle::MakeCurrent(&battle);
        LoadTables();
        ResetEngine();
        Storage::Install(&store);
        LadderData::Reset();
        RegisterHudTemplates();
        canvas = std::make_unique<Canvas>();
        canvas->Resize(1080, 1920);
    }
    void TearDown() override {
        canvas.reset();
        Node::FlushDestroyed();
        ResetEngine();
        BattlePage::WallTicks = nullptr;
        Storage::Install(nullptr);
        Battle::MakeCurrent(nullptr);
        GameData::Instance().Reset();
        BattleTest::TearDown();
    }
    // The game's own tables, so every text the page shows is a real, distinct one.
    static void LoadTables() {
        std::ifstream in(std::string(HEX_BINARY_DIR) + "/content/AllTables.bytes", std::ios::binary);
        ASSERT_TRUE(in) << "the content tables are built with the game";
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        ASSERT_TRUE(TableDataManager::Parse(Bytes(bytes.begin(), bytes.end())));
    }
    static void ResetEngine() {
        Routines::Reset();
        Tweens::Reset();
        Touch::Reset();
        Time::Reset();
        Time::SetTimeScale(1);
        AudioManager::Instance().Reset();
        Templates::Reset();
    }

    // A two-seat ladder battle: the person on seat 1 against an idle computer on seat 2.
    void StartDuel(BattleMode mode = BattleMode::Tournament, bool fog = false) {
        MapInfo info = MakeMap({"S1:9 P P P S2:3", "P P P P P"});
        info.HasFog = fog;
        info.RoundTime = 60;
        std::string error;
        ASSERT_TRUE(core.InitNew(mode, info, Seats(2, {}, {0, Player::AUTOMATOR_IDLE}), 1, &error)) << error;
    }

    // Builds the page (subscribed at once), starts the battle, then runs its first frame.
    BattlePage* OpenPage() {
        page = BuildBattlePage(*canvas);
        core.Start();
        Frames(1);
        return page;
    }
    // Frames of `dt` real seconds through fixed steps, frame callbacks, routines and tweens.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            const int steps = Time::Advance(dt);
            for (int s = 0; s < steps; ++s) {
                Time::BeginFixedStep();
                Node::RunFixedUpdate(*canvas, Time::FIXED_DELTA_TIME);
                Routines::RunFixedStep();
                Time::EndFixedStep();
            }
            Node::RunUpdate(*canvas, Time::DeltaTime());
            Routines::RunFrame();
            Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
            Node::RunLateUpdate(*canvas, Time::DeltaTime());
            Node::FlushDestroyed();
            canvas->Layout();
            Keys::EndFrame();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    // Past the opening curtain and the first bar movement.
    void SkipOpening() { Seconds(3); }

    std::unique_ptr<Canvas> canvas;
    BattlePage* page = nullptr;
};

}  // namespace hex::test
