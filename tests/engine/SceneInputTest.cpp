#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/App.h"
#include "engine/Touch.h"
#include "engine/Ui.h"

namespace hex {
namespace {

// A touch that began in one scene ends with it: the next scene gets neither its release (as an
// up or a tap of the touch layer) nor a click of its canvas, and takes new touches as usual.
class SceneInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Touch::Reset();
        AppOptions o;
        o.Headless = true;
        o.Audio = false;
        ASSERT_TRUE(App::Instance().Init(o));
        App::RegisterScene("InputFrom", [](Scene& scene) {
            scene.Ui().Create<Button>("Cover")->Place({0.5f, 0.5f}, {0, 0}, {4000, 4000});
        });
        App::RegisterScene("InputTo", [this](Scene& scene) {
            auto* button = scene.Ui().Create<Button>("Cover");
            button->Place({0.5f, 0.5f}, {0, 0}, {4000, 4000});
            button->AddListener([this] { ++clicks; });
            Touch::OnFingerUp(this, [this](Finger&) { ++ups; });
            Touch::OnFingerTap(this, [this](Finger&) { ++taps; });
        });
        App::Instance().LoadScene("InputFrom");
        App::Instance().Frame(0.02f);
    }
    void TearDown() override {
        Touch::Reset();
        App::Instance().Shutdown();
    }
    void Mouse(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = App::Instance().ScreenWidth() / 2;
        e.button.y = App::Instance().ScreenHeight() / 2;
        App::Instance().HandleEvent(e);
    }
    int clicks = 0, ups = 0, taps = 0;
};

TEST_F(SceneInputTest, APressHeldAcrossASceneChangeIsNothingToTheNextScene) {
    App& app = App::Instance();
    Mouse(SDL_MOUSEBUTTONDOWN);
    app.Frame(0.02f);
    app.LoadScene("InputTo");
    app.Frame(0.02f);  // the scene changes at the end of the frame
    Mouse(SDL_MOUSEBUTTONUP);
    app.Frame(0.02f);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(clicks, 0);

    Mouse(SDL_MOUSEBUTTONDOWN);
    app.Frame(0.02f);
    Mouse(SDL_MOUSEBUTTONUP);
    app.Frame(0.02f);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hex
