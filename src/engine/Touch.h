#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace hex {

class Camera;

// One finger on the screen (the mouse counts as finger 0). Screen positions are pixels, y up.
struct Finger {
    int Index = 0;
    Vec2 ScreenPosition, LastScreenPosition, StartScreenPosition;
    float Age = 0;              // seconds since it went down (real time)
    bool Set = true;            // touching now
    bool Tap = false;           // set on the up event when it was a tap
    bool StartedOverGui = false;
    bool IsOverGui = false;
    bool Down = false, Up = false;  // this frame

    Vec2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    Vec2 SwipeScreenDelta() const { return ScreenPosition - StartScreenPosition; }  // offset since down
    Vec3 GetWorldPosition(const Camera& camera) const;
};

// The touch-gesture layer: finger records and their down / held / up events.
class Touch {
public:
    static constexpr float DEFAULT_TAP_THRESHOLD = 0.2f;
    static inline float TapThreshold = DEFAULT_TAP_THRESHOLD;  // seconds
    static inline float SwipeThreshold = 50;                     // pixels a tap may move

    using FingerFn = std::function<void(Finger&)>;
    // Events, each with an owner for removal. Held fires every frame for each touching finger.
    static void OnFingerDown(const void* owner, FingerFn fn);
    static void OnFingerUpdate(const void* owner, FingerFn fn);
    static void OnFingerUp(const void* owner, FingerFn fn);
    static void OnFingerTap(const void* owner, FingerFn fn);
    static void RemoveHandlers(const void* owner);

    // Fingers touching now (and those that went up this frame).
    static const std::vector<Finger*>& Fingers();
    static std::vector<Finger*> GetFingers(bool ignoreStartedOverGui = false, bool ignoreIsOverGui = false,
                                           int requiredCount = 0);
    static int TouchCount();
    static Vec2 ScreenCenter(const std::vector<Finger*>& fingers);
    static Vec2 LastScreenCenter(const std::vector<Finger*>& fingers);
    // Last spread / current spread of the fingers (below 1 when they move apart), times the
    // wheel's share: each wheel step away counts (1 - wheelSensitivity).
    static float PinchRatio(const std::vector<Finger*>& fingers, float wheelSensitivity = 0);
    static float WheelSteps() { return _wheel; }
    // Where the pointer was when the wheel turned (pixels, y up).
    static Vec2 WheelScreenPosition() { return _wheelAt; }

    // The test for "over the interface" (the scene's canvas installs it).
    static inline std::function<bool(Vec2)> OverGui;

    // Raw input, in arrival order, then one Update per frame.
    static void Press(int id, Vec2 screen);
    static void Move(int id, Vec2 screen);
    static void Release(int id, Vec2 screen);
    static void Wheel(float steps, Vec2 at) {
        _pendingWheel += steps;
        _pendingWheelAt = at;
    }
    static void Update(float realDt);
    static void Reset();
    // Drops the fingers that are down and input not yet handled, keeping the handlers: a touch
    // that began in a scene ends with it, so its release is nothing to the next one.
    static void ForgetFingers();

private:
    static inline float _wheel = 0, _pendingWheel = 0;
    static inline Vec2 _wheelAt, _pendingWheelAt;
};

enum class Key { Unknown, Escape, Back, Return, Backspace, Space, Tab, Left, Right, Up, Down, P, F1, F12, Count };

// Keys pressed this frame and held.
class Keys {
public:
    static bool Pressed(Key k);
    static bool Held(Key k);
    static Key FromName(const std::string& name);
    static void Press(Key k);
    static void Release(Key k);
    static void EndFrame();
    static void Reset();
};

}  // namespace hex
