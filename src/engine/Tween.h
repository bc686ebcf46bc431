#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace hex {

class Node;
class UiNode;

// The easing curves; their formulas are tweeny's.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

enum class LoopType { Restart, Yoyo };

class Sequence;

// One animation over time. Built by the Tweens helpers; configure it fluently:
//   Tweens::Scale(node, 1.2f, 0.3f)->SetEase(Ease::OutBack).SetLoops(-1).OnComplete(fn);
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween& SetEase(Ease e) { _ease = e; return *this; }
    Tween& SetDelay(float seconds) { _delay = seconds; return *this; }
    // Loops: 1 plays once, -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { _loops = loops == 0 ? 1 : loops; _loopType = type; return *this; }
    // Real time: unaffected by the game clock's scale and pause.
    Tween& SetRealTime(bool realTime = true) { _realTime = realTime; return *this; }
    Tween& SetTarget(const void* target) { _target = target; return *this; }
    // Moves in `perLoop` held steps per loop, each showing the value of its middle moment, so
    // the picture stays still (and the loop may sleep) until the next step.
    Tween& SetSteps(int perLoop) { _steps = perLoop < 0 ? 0 : perLoop; return *this; }
    Tween& OnStart(std::function<void()> fn) { _onStart = std::move(fn); return *this; }
    Tween& OnUpdate(std::function<void()> fn) { _onUpdate = std::move(fn); return *this; }
    Tween& OnComplete(std::function<void()> fn) { _onComplete = std::move(fn); return *this; }
    Tween& OnKill(std::function<void()> fn) { _onKill = std::move(fn); return *this; }

    // Stops it; with complete it first jumps to its end (and calls OnComplete).
    void Kill(bool complete = false);
    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    bool IsActive() const { return !_killed; }
    bool IsComplete() const { return _complete; }
    const void* Target() const { return _target; }
    float Duration() const { return _duration; }
    int Loops() const { return _loops; }
    Ease GetEase() const { return _ease; }
    bool RealTime() const { return _realTime; }
    int Steps() const { return _steps; }
    // Seconds of its own clock until what it shows changes next: 0 while it moves every frame,
    // infinity when it never will (paused or over).
    float SecondsToNextChange() const;
    // Whole length including loops (infinite loops count once) and the delay.
    float FullDuration() const { return _delay + _duration * static_cast<float>(_loops < 0 ? 1 : _loops); }

    // Moves the tween by dt of its own clock. Returns false once it is over.
    bool Advance(float dt);
    // Places the tween at `t` seconds after its start (delay included) and applies it.
    void Goto(float t);

protected:
    explicit Tween(float duration) : _duration(duration) {}
    virtual void Begin() {}
    virtual void Apply(float eased, float progress) = 0;
    virtual bool IsSequence() const { return false; }

private:
    friend class Sequence;
    friend class Tweens;
    void Complete();
    float _duration;
    float _delay = 0;
    float _elapsed = 0;
    int _loops = 1;
    int _steps = 0;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    bool _realTime = false;
    bool _begun = false;
    bool _complete = false;
    bool _killed = false;
    bool _paused = false;
    bool _nested = false;
    const void* _target = nullptr;
    std::function<void()> _onStart, _onUpdate, _onComplete, _onKill;
};
using TweenPtr = std::shared_ptr<Tween>;

// Tweens, intervals and callbacks laid out on one timeline.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }
    Sequence& Append(const TweenPtr& t);
    Sequence& Join(const TweenPtr& t);  // starts with the last appended one
    Sequence& Insert(float at, const TweenPtr& t);
    // The same for a tween still being configured (the fluent setters return a reference).
    Sequence& Append(Tween& t) { return Append(t.shared_from_this()); }
    Sequence& Join(Tween& t) { return Join(t.shared_from_this()); }
    Sequence& Insert(float at, Tween& t) { return Insert(at, t.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
    // Silences the tweens inside whose target is `target` (it is going away).
    int KillTarget(const void* target);

protected:
    void Begin() override {}
    void Apply(float eased, float progress) override;
    bool IsSequence() const override { return true; }

private:
    struct Item {
        float Start;
        TweenPtr T;
        std::function<void()> Callback;
        bool Fired = false;
    };
    std::vector<Item> _items;
    float _lastStart = 0;
    float _cursor = -1;  // the local time applied last (callbacks fire when passed)
};
using SequencePtr = std::shared_ptr<Sequence>;

// The running tweens and the helpers that make them. Tweens start on the next frame update.
class Tweens {
public:
    static TweenPtr Add(TweenPtr t);
    // A tween of a number: `set` receives the value each step.
    static TweenPtr Number(float from, float to, float duration, std::function<void(float)> set);
    static TweenPtr Move(Node* n, Vec3 worldTo, float duration);
    static TweenPtr LocalMove(Node* n, Vec3 to, float duration);
    static TweenPtr Scale(Node* n, Vec2 to, float duration);
    static TweenPtr Scale(Node* n, float to, float duration) { return Scale(n, Vec2{to, to}, duration); }
    static TweenPtr Rotate(Node* n, float toDegrees, float duration);          // about z
    static TweenPtr RotateBy(Node* n, float byDegrees, float duration);
    static TweenPtr Fade(Node* n, float toAlpha, float duration);              // the node's colour alpha
    static TweenPtr FadeGroup(Node* n, float toAlpha, float duration);         // the group alpha
    static TweenPtr ColorTo(Node* n, Color to, float duration);
    static TweenPtr Size(UiNode* n, Vec2 toSize, float duration);              // UI size
    static TweenPtr AnchorMove(UiNode* n, Vec2 to, float duration);            // UI anchored position
    // Shakes around the current value; vibrato: shakes per second, randomness: degrees (0..180).
    static TweenPtr ShakePosition(Node* n, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                                  bool fadeOut = true);
    static TweenPtr ShakeScale(Node* n, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
    static TweenPtr ShakeRotation(Node* n, float duration, float strength, int vibrato = 10, float randomness = 90,
                                  bool fadeOut = true);
    static SequencePtr NewSequence();

    // Stops every tween whose target is `target` (a node's helpers use the node).
    static int Kill(const void* target, bool complete = false);
    static int Count(const void* target = nullptr);
    // Real seconds until a running tween changes the picture: 0 while one moves every frame.
    static double SecondsToNextChange();
    // Called once a frame by the loop.
    static void Update(float gameDt, float realDt);
    static void Reset();
};

}  // namespace hex
