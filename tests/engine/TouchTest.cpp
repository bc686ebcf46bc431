/*
 * Feeds made-up SDL events through the same dispatch the app uses and checks what the touch layer
 * makes of them. A frame here is its events followed by one update, and positions, ages and taps
 * are read after that update. SDL counts y downwards from the top, the touch layer upwards from
 * the bottom, so the expected y is 2000 minus the one sent. The camera test stands apart and
 * checks the conversion between screen and world.
 */
#include <SDL2/SDL.h>

#include "EngineFixture.h"
#include "engine/Events.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace hex {
namespace {

constexpr Vec2 SCREEN{1000, 2000};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL reports touches as fractions of the window from 0 to 1, unlike the mouse, so the pixels
// given here are divided by the screen size.
SDL_Event FingerEv(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / SCREEN.x;
    e.tfinger.y = y / SCREEN.y;
    return e;
}

class TouchTest : public EngineTest {
protected:
    void Frame(const std::vector<SDL_Event>& events, float dt = 0.05f) {
        for (auto& e : events) DispatchEvent(e, SCREEN, nullptr);
        Touch::Update(dt);
    }
};

TEST_F(TouchTest, MouseIsFingerZeroWithOffsetAgeAndTap) {
    int downs = 0, held = 0, ups = 0, taps = 0;
    Touch::OnFingerDown(this, [&](Finger&) { ++downs; });
    Touch::OnFingerUpdate(this, [&](Finger&) { ++held; });
    Touch::OnFingerUp(this, [&](Finger&) { ++ups; });
    Touch::OnFingerTap(this, [&](Finger&) { ++taps; });
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 1500)});
    ASSERT_EQ(Touch::Fingers().size(), 1u);
    Finger& f = *Touch::Fingers()[0];
    EXPECT_EQ(f.Index, 0);
    EXPECT_EQ(f.ScreenPosition, (Vec2{100, 500}));  // y up from the bottom
    Frame({Mouse(SDL_MOUSEMOTION, 130, 1460)});
    // From (100, 1500) to (130, 1460) is 30 to the right and 40 up, a distance of 50 pixels.
    EXPECT_EQ(f.SwipeScreenDelta(), (Vec2{30, 40}));
    EXPECT_EQ(f.ScreenDelta(), (Vec2{30, 40}));
    // Two updates have run, but the one in which the finger went down adds nothing to its age.
    EXPECT_FLOAT_EQ(f.Age, 0.05f);
    Frame({Mouse(SDL_MOUSEBUTTONUP, 130, 1460)});
    EXPECT_EQ(downs, 1);
    // Once each in the frames of the press, the move and the release.
    EXPECT_EQ(held, 3);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(taps, 1);  // 0.1 s and 50 pixels: still a tap
    // The next update drops the released finger from the list, so f is not read beyond this point.
    Frame({});
    EXPECT_TRUE(Touch::Fingers().empty());
}

TEST_F(TouchTest, TapNeedsAShortAndSmallTouch) {
    struct Case {
        int Frames;  // of 0.05 s between down and up
        int Move;    // pixels
        bool Tap;
    };
    // The release comes at an age of Frames x 0.05 s: 0.15 s is a tap, 0.30 s is too long, and
    // 0.10 s with 80 pixels of movement is too far.
    for (const Case c : {Case{3, 0, true}, Case{6, 0, false}, Case{2, 80, false}}) {
        Touch::Reset();
        bool tap = false;
        Touch::OnFingerUp(this, [&](Finger& f) { tap = f.Tap; });
        Frame({FingerEv(SDL_FINGERDOWN, 7, 500, 500)});
        for (int i = 1; i < c.Frames; ++i) Frame({});
        Frame({FingerEv(SDL_FINGERUP, 7, 500 + static_cast<float>(c.Move), 500)});
        EXPECT_EQ(tap, c.Tap) << c.Frames << " frames, " << c.Move << " px";
    }
}

TEST_F(TouchTest, OverGuiIsTestedWhenTheFingerGoesDownAndAsItMoves) {
    Touch::OverGui = [](Vec2 p) { return p.y < 300; };  // a toolbar at the bottom
    Frame({FingerEv(SDL_FINGERDOWN, 1, 500, 1900)});      // y up = 100: over the bar
    Frame({FingerEv(SDL_FINGERMOTION, 1, 500, 1000)});
    const Finger& f = *Touch::Fingers()[0];
    EXPECT_TRUE(f.StartedOverGui);
    EXPECT_FALSE(f.IsOverGui);
    // The first argument leaves out fingers that started over the GUI, the second those over it
    // now. This finger started on the bar and left it, so only the first drops it.
    EXPECT_TRUE(Touch::GetFingers(true).empty());
    EXPECT_EQ(Touch::GetFingers(false, true).size(), 1u);
}

TEST_F(TouchTest, CentreAndPinchRatioOfTwoFingers) {
    Frame({FingerEv(SDL_FINGERDOWN, 1, 400, 1000), FingerEv(SDL_FINGERDOWN, 2, 600, 1000)});
    Frame({FingerEv(SDL_FINGERMOTION, 1, 300, 1000), FingerEv(SDL_FINGERMOTION, 2, 700, 1000)});
    auto fingers = Touch::GetFingers();
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(Touch::ScreenCenter(fingers), (Vec2{500, 1000}));
    // The ratio is the old spread over the new one: 200 / 400 = 0.5.
    EXPECT_FLOAT_EQ(Touch::PinchRatio(fingers), 0.5f);  // spread doubled: zoom in
    // The third argument asks for an exact number of fingers; with two down, a request for one
    // gets none.
    EXPECT_TRUE(Touch::GetFingers(false, false, 1).empty());
    Frame({});
    EXPECT_FLOAT_EQ(Touch::PinchRatio(Touch::GetFingers()), 1);
}

TEST_F(TouchTest, WheelCountsAsAPinch) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.preciseY = 2;
    Frame({e});
    // Each notch multiplies the ratio by 1 - 0.1, so two give 0.9 x 0.9 = 0.81, with no finger
    // needed. The next frame is back at 1.
    EXPECT_NEAR(Touch::PinchRatio({}, 0.1f), 0.81f, 1e-5);
    Frame({});
    EXPECT_FLOAT_EQ(Touch::PinchRatio({}, 0.1f), 1);
}

TEST_F(TouchTest, TouchCopiesOfMouseEventsAreIgnored) {
    SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL can send a mouse event for a touch as well, marked with this id; counting both would
    // make two fingers of one.
    e.button.which = SDL_TOUCH_MOUSEID;
    Frame({e});
    EXPECT_TRUE(Touch::Fingers().empty());
}

TEST_F(TouchTest, CameraConvertsScreenAndWorld) {
    Camera cam;
    cam.ScreenSize = {1000, 2000};
    cam.OrthographicSize = 10;  // 100 pixels per unit
    cam.Position = {3, 4, -100};
    const Vec3 w = cam.ScreenToWorld({600, 1100});
    // The point lies 100 pixels right of and above the screen's centre (500, 1000), which is one
    // unit each way from the camera at (3, 4).
    EXPECT_FLOAT_EQ(w.x, 4);
    EXPECT_FLOAT_EQ(w.y, 5);
    EXPECT_EQ(cam.WorldToScreen(w), (Vec2{600, 1100}));
}

}  // namespace
}  // namespace hex
