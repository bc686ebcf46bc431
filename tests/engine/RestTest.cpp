#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace hex {
namespace {

// A frame that would look like the last one drawn is skipped, and the loop may sleep until
// something is due; anything that changes the picture draws again at once.
class RestTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.Headless = true;
        o.Audio = false;
        ASSERT_TRUE(App::Instance().Init(o));
        App::RegisterScene("RestProbe", [this](Scene& scene) {
            box = scene.Ui().Create<Image>("Box");
            box->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
        });
        App::Instance().LoadScene("RestProbe");
    }
    void TearDown() override { App::Instance().Shutdown(); }
    Image* box = nullptr;
};

TEST_F(RestTest, OnlyAChangedPictureIsDrawnAndTheLoopSleepsWhenNothingIsDue) {
    App& app = App::Instance();
    ASSERT_TRUE(app.Resting());
    app.Frame(1.0f / 60);
    const long long drawn = app.FramesDrawn();
    app.Frame(1.0f / 60);
    EXPECT_EQ(app.FramesDrawn(), drawn) << "the same picture again";
    EXPECT_EQ(app.FramesSkipped(), 1);
    EXPECT_DOUBLE_EQ(app.IdleSeconds(), App::MAX_REST);

    box->SetColor(Color::Hex(0xE5484D));
    app.Frame(1.0f / 60);
    EXPECT_EQ(app.FramesDrawn(), drawn + 1) << "a new colour is drawn";

    // A timer shortens the sleep; a running tween keeps every frame.
    Routines::Invoke([] {}, 0.03);
    app.Frame(1.0f / 60);
    EXPECT_GT(app.IdleSeconds(), 0);
    EXPECT_LE(app.IdleSeconds(), 0.031);
    Tweens::Fade(box, 0, 1);
    app.Frame(1.0f / 60);
    EXPECT_DOUBLE_EQ(app.IdleSeconds(), 0);
    EXPECT_EQ(app.FramesDrawn(), drawn + 2) << "the fade moves";

    // Turned off, every frame is drawn.
    Tweens::Kill(box, true);
    app.SetResting(false);
    const long long before = app.FramesDrawn();
    app.Frame(1.0f / 60);
    app.Frame(1.0f / 60);
    EXPECT_EQ(app.FramesDrawn(), before + 2);
    EXPECT_DOUBLE_EQ(app.IdleSeconds(), 0);
}

TEST_F(RestTest, AStepwiseTweenLetsTheLoopSleepUntilItsNextStep) {
    App& app = App::Instance();
    Tweens::Fade(box, 0, 1)->SetEase(Ease::Linear).SetLoops(-1).SetSteps(4);
    app.Frame(1.0f / 60);
    app.Frame(1.0f / 60);
    const long long drawn = app.FramesDrawn();
    app.Frame(0.2f);
    EXPECT_EQ(app.FramesDrawn(), drawn) << "still the first step";
    EXPECT_NEAR(app.IdleSeconds(), 0.25 - 2.0 / 60 - 0.2, 1e-3) << "asleep until the next step";
    app.Frame(0.05f);
    EXPECT_EQ(app.FramesDrawn(), drawn + 1) << "the second step shows";
    EXPECT_FLOAT_EQ(box->GetColor().a, 0.625f) << "the middle of the second step";

    // The steps keep to the game clock: stopped, the tween never wakes the loop.
    app.Frame(1.0f / 60);
    Time::SetTimeScale(0);
    app.Frame(1.0f / 60);
    EXPECT_DOUBLE_EQ(app.IdleSeconds(), App::MAX_REST);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace hex
