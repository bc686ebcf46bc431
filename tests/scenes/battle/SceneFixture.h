#pragma once
// The battle scene without a window: the engine's services reset per test, the templates
// package registered from a temporary folder, sounds recorded by name, and frames driven by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/SoundLog.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattleTemplates.h"
#include "scenes/frontend/UiNotificationName.h"
#include "scenes/battle/MonoBattle.h"

namespace hex::test {

// The battle is the game's current one, on the game's session, for the scenes to find.
class SceneTest : public BattleTest {
protected:
    SceneTest() : BattleTest(GameData::Instance()) {}
    void SetUp() override {
        BattleTest::SetUp();
        GameData::Instance().Reset();
        Battle::MakeCurrent(&FixtureBattle());
        Storage::Install(&store);
        ResetEngine();
        GameSetting::Init();
        // One folder per test process: ctest runs the tests side by side.
        assetsFolder = std::filesystem::path(HEX_BINARY_DIR) / ("scene-test-assets-" + std::to_string(::getpid()));
        const std::filesystem::path& root = assetsFolder;
        const AssetBundleHead& head = GameSetting::AbHeadDict[AssetBundleKey::Templates];
        std::filesystem::create_directories(root / head.Name);
        {
            std::ofstream manifest(root / head.Name / "manifest.json");
            manifest << R"({"name": ")" << head.Name << R"(", "version": 1, "assets": {)";
            bool first = true;
            for (const char* name : {"Tile", "Fog", "Target", "Ripple", "HudFloating", "HudBubble"}) {
                manifest << (first ? "" : ", ") << '"' << head.Directory << name << R"(": "")";
                first = false;
            }
            manifest << "}}";
        }
        GameSetting::AssetsRoot = root;
        ASSERT_FALSE(AssetBundleManager::LoadNow(head.Name, head.Version).has_value());
        RegisterBattleTemplates();
        soundRoot = InstallSoundLog(&sounds);
        camera.ScreenSize = {540, 960};
        camera.OrthographicSize = 12;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!assetsFolder.empty()) std::filesystem::remove_all(assetsFolder, ignored);
        world.reset();
        Node::FlushDestroyed();
        soundRoot.reset();
        ResetEngine();
        MonoBattle::PopupIsEmpty = nullptr;
        Storage::Install(nullptr);
        Battle::MakeCurrent(nullptr);
        GameData::Instance().Reset();
        BattleTest::TearDown();
    }
    // The test's battle (`battle` here is the scene controller).
    Battle& FixtureBattle() { return BattleTest::battle; }
    static void ResetEngine() {
        Routines::Reset();
        Tweens::Reset();
        Touch::Reset();
        Keys::Reset();
        Time::Reset();
        AudioManager::Instance().Reset();
        AssetBundleManager::Reset();
        Templates::Reset();
    }

    // Sets the battle up and builds the scene around it; the first frame starts it.
    MonoBattle* Open(const std::vector<std::string>& rows, std::vector<Player> players, bool fog = false,
                     bool cylinder = false, BattleMode mode = BattleMode::Tournament) {
        MapInfo info = MakeMap(rows, cylinder);
        info.HasFog = fog;
        std::string error;
        EXPECT_TRUE(core.InitNew(mode, info, players, 1, &error)) << error;
        return Build();
    }
    // Builds the scene around the battle set up in BattleCore; the first frame starts it.
    MonoBattle* Build() {
        world = std::make_unique<Node>("World");
        battle = world->Create<Node>("MonoBattle")->Add<MonoBattle>();
        battle->TileRoot = world->Create<Node>("TileRoot");
        battle->TargetRoot = world->Create<Node>("TargetRoot");
        battle->FogRoot = world->Create<Node>("FogRoot");
        battle->VisorRoot = world->Create<Node>("Visors");
        battle->Visor_L = battle->VisorRoot->Create<Node>("Visor_L");
        battle->Visor_R = battle->VisorRoot->Create<Node>("Visor_R");
        battle->HudRoot = world->Create<Node>("HudRoot");
        battle->MainCamera = &camera;
        battle->TickAutomators = [this] {
            ++ticks;
            core.AI_Tick();
        };
        Frame();
        return battle;
    }

    // One frame of the game loop: fixed steps, touch, frame callbacks, routines, tweens, late frame.
    void Frame(float dt = 1.0f / 60) {
        const int steps = Time::Advance(dt);
        for (int i = 0; i < steps; ++i) {
            Time::BeginFixedStep();
            Routines::RunFixedStep();
            Time::EndFixedStep();
        }
        Touch::Update(Time::UnscaledDeltaTime());
        Node::RunUpdate(*world, Time::DeltaTime());
        Routines::RunFrame();
        Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Node::RunLateUpdate(*world, Time::DeltaTime());
        Node::FlushDestroyed();
    }
    void Frames(float seconds, float dt = 1.0f / 60) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // Where a cell is on the screen (pixels, y up).
    Vec2 ScreenOf(int index) const {
        const Vec3 at = battle->TileView(index)->GetNode()->WorldPosition();
        return camera.WorldToScreen(at);
    }
    void Tap(int index, int finger = 0) {
        Touch::Press(finger, ScreenOf(index));
        Frame();
        Touch::Release(finger, ScreenOf(index));
        Frame();
    }
    int Count(const std::string& sound) const { return CountPlayed(sounds, sound); }
    // Texts of the floating texts alive under the scene's HUD root.
    std::vector<std::string> Floating() const {
        std::vector<std::string> out;
        for (auto& child : battle->HudRoot->Children())
            if (auto* ctrl = child->Get<HudFloatingCtrl>(); ctrl != nullptr && !child->IsDestroyed())
                out.push_back(ctrl->Label->Text);
        return out;
    }

    std::filesystem::path assetsFolder;
    Camera camera;
    std::unique_ptr<Node> world;
    std::unique_ptr<Node> soundRoot;
    MonoBattle* battle = nullptr;
    std::vector<std::string> sounds;
    int ticks = 0;
};

}  // namespace hex::test
