/*
 * Runs the animations: a shared list holds the tweens, and Tweens::Update advances the top-level
 * ones by game or real time, then drops those that are over. Advance leads to Goto, which turns
 * elapsed time into loop and progress, eases it and hands it to Apply. For the helpers' tweens
 * Apply calls a stored setter; a Sequence instead places its children by calling their Goto.
 * Children are marked nested, so the list lets go of them and their sequence alone drives them.
 * Start values are read when a tween begins, not when it is made.
 */
#include "engine/Tween.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace hex {
namespace {

template <typename E>
float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}

// Lets the helpers build tweens from two functions instead of a subclass each. BeginFn may be
// empty, as in Number, but ApplyFn is called unchecked and must be set.
struct FnTween final : Tween {
    FnTween(float d, std::function<void()> begin, std::function<void(float, float)> apply)
        : Tween(d), BeginFn(std::move(begin)), ApplyFn(std::move(apply)) {}
    std::function<void()> BeginFn;
    std::function<void(float, float)> ApplyFn;
    void Begin() override {
        if (BeginFn) BeginFn();
    }
    void Apply(float eased, float progress) override { ApplyFn(eased, progress); }
};

// Owns the tweens while they run; a caller need not keep the pointer it gets back.
std::vector<TweenPtr>& Running() {
    static std::vector<TweenPtr> list;
    return list;
}

// One generator with a fixed seed serves all shakes, so the same order of shakes draws the same
// offsets in each run.
std::minstd_rand& ShakeRandom() {
    static std::minstd_rand rng(20240607u);
    return rng;
}

// Offsets of a shake: `count` points, each turned from the last by 180° ± randomness.
std::vector<Vec2> ShakePoints(float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
    // Ten shakes per second over 0.5 s give 5 points. At least 2 are made, so a very short shake
    // still has one offset before the closing zero.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::uniform_real_distribution<float> jitter(-randomness, randomness);
    std::uniform_real_distribution<float> start(0, 360);
    std::vector<Vec2> points;
    float angle = start(ShakeRandom());
    for (int i = 0; i < count - 1; ++i) {
        // With 5 points the four offsets are scaled by 1, 0.8, 0.6 and 0.4.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        const double rad = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
        points.push_back({strength.x * fade * static_cast<float>(std::cos(rad)),
                          strength.y * fade * static_cast<float>(std::sin(rad))});
        angle += 180.0f + jitter(ShakeRandom());
    }
    // Ending on zero brings the value back to its base when the shake completes.
    points.push_back({0, 0});
    return points;
}

// Walks straight lines from zero through the points. With 5 points, progress 0.5 gives at = 2.5,
// halfway between points 1 and 2.
Vec2 ShakeAt(const std::vector<Vec2>& pts, float progress) {
    if (pts.empty()) return {};
    const float at = progress * static_cast<float>(pts.size());
    // At progress 1 `at` equals the size; the clamp keeps the last index, and f becomes 1, which
    // lands on the last point.
    const int i = std::min(static_cast<int>(at), static_cast<int>(pts.size()) - 1);
    const float f = at - static_cast<float>(i);
    const Vec2 from = i == 0 ? Vec2{} : pts[static_cast<std::size_t>(i - 1)];
    const Vec2 to = pts[static_cast<std::size_t>(i)];
    return from + (to - from) * f;
}

Vec2 LerpVec(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
Vec3 LerpVec(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

// A running tween from the value `get` reads when it begins: `set(from, eased)` each step.
template <typename V, typename Get, typename Set>
TweenPtr FromStart(const void* target, float duration, Get get, Set set) {
    // Shared because the begin function writes it and the apply function reads it, and both
    // outlive this call.
    auto from = std::make_shared<V>();
    auto t = std::make_shared<FnTween>(
        duration, [from, get] { *from = get(); }, [from, set](float e, float) { set(*from, e); });
    t->SetTarget(target);
    return Tweens::Add(t);
}

// A shake about the value `get` reads when it begins (the points are drawn then too):
// `set(base, offset)` each step.
template <typename V, typename Get, typename Set>
TweenPtr Shake(Node* n, float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut, Get get,
               Set set) {
    struct S {
        V base{};
        std::vector<Vec2> pts;
    };
    auto s = std::make_shared<S>();
    auto t = std::make_shared<FnTween>(
        duration,
        [=] {
            s->base = get();
            s->pts = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
        },
        [s, set](float, float p) { set(s->base, ShakeAt(s->pts, p)); });
    // The setter uses raw progress, so changing the ease of a shake has no effect on it.
    t->SetEase(Ease::Linear).SetTarget(n);
    return Tweens::Add(t);
}

bool KillIn(Tween& t, const void* target, bool complete);

}  // namespace

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // The ends are exact whatever the curve's formula gives there; in between, curves such as Back
    // and Elastic may leave the 0 to 1 range.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return Run(E::linear, t);
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
    case Ease::Count: break;
    }
    return t;
}

// The table must follow the order of Ease, since the enum value is the index. Count and values out
// of range give "?".
const char* EaseName(Ease ease) {
    static const char* names[] = {"Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
                                  "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
                                  "InSine", "OutSine", "InOutSine", "InExpo", "OutExpo", "InOutExpo", "InCirc",
                                  "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack", "InElastic",
                                  "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};
    const int i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(Ease::Count) ? names[i] : "?";
}

// ---------------------------------------------------------------- Tween

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete) {
        Goto(FullDuration());
        // Completing a top-level tween has already marked it killed and called OnKill; going on
        // would call OnKill twice.
        if (_complete) return;
    }
    _killed = true;
    if (_onKill) _onKill();
}

bool Tween::Advance(float dt) {
    if (_killed) return false;
    // A paused tween still counts as running, so it reports true without moving.
    if (_paused) return true;
    Goto(_elapsed + dt);
    return !_killed;
}

// Also used to jump, not just to advance. With delay 1 and duration 2, t = 3.5 gives local 2.5,
// loop 1 and progress 0.25; Yoyo turns that into 0.75.
void Tween::Goto(float t) {
    _elapsed = t;
    if (t < _delay) return;
    // Happens once per tween, even when a sequence rewinds it, so later loops keep the start value
    // read the first time.
    if (!_begun) {
        _begun = true;
        Begin();
        if (_onStart) _onStart();
    }
    const float local = t - _delay;
    bool done = false;
    float p = 1;
    int loop = 0;
    // Without a length there is nothing to divide by: it goes straight to the end value and
    // completes, whatever the loop count.
    if (_duration <= 0) {
        done = true;
    } else if (_loops >= 0 && local >= _duration * static_cast<float>(_loops)) {
        // Stays on the last loop with progress 1, instead of starting another one. With two Yoyo
        // loops this is loop 1, which is flipped to 0, so the tween ends where it began.
        loop = _loops - 1;
        done = true;
    } else {
        loop = static_cast<int>(std::floor(local / _duration));
        p = (local - static_cast<float>(loop) * _duration) / _duration;
        // Each step shows the value of its middle moment, so no step is the blank start or end.
        if (_steps > 0) p = (std::floor(p * static_cast<float>(_steps)) + 0.5f) / static_cast<float>(_steps);
    }
    // Comes after the stepping; middle moments mirror onto middle moments, as 0.375 onto 0.625
    // with four steps.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    Apply(Evaluate(_ease, p), p);
    if (_onUpdate) _onUpdate();
    // A nested tween can be placed at its end again; the flag keeps it from completing twice.
    if (done && !_complete) Complete();
}

float Tween::SecondsToNextChange() const {
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    if (_killed || _complete || _paused) return NEVER;
    // Nothing is applied during the delay, so the picture can rest until it has passed.
    if (_elapsed < _delay) return _delay - _elapsed;
    if (!_begun) return 0;
    if (_steps <= 0 || _duration <= 0) return 0;
    const float step = _duration / static_cast<float>(_steps);
    const float local = _elapsed - _delay;
    // The next step boundary: with duration 1, 4 steps and local 0.3, a step is 0.25, the boundary
    // 0.5 and the wait 0.2.
    const float next = (std::floor(local / step) + 1) * step;
    return std::max(0.0f, next - local);
}

// A nested tween is not marked killed, because its sequence may rewind and replay it, and it gets
// no OnKill here. A top-level one is marked before the callbacks, so a Kill from within OnComplete
// does nothing.
void Tween::Complete() {
    _complete = true;
    if (!_nested) _killed = true;
    if (_onComplete) _onComplete();
    if (!_nested && _onKill) _onKill();
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Append(const TweenPtr& t) {
    // Read before Insert moves the end. After a 1 s tween with a 3 s one joined to it, the next
    // Append starts at 3.
    const float at = _duration;
    Insert(at, t);
    _lastStart = at;
    return *this;
}

// Sets the flag directly, so neither OnKill nor OnComplete is called. The items stay in place and
// the rest of the timeline keeps its timing.
int Sequence::KillTarget(const void* target) {
    int n = 0;
    for (auto& it : _items) {
        if (!it.T) continue;
        if (it.T->IsSequence()) n += static_cast<Sequence*>(it.T.get())->KillTarget(target);
        if (it.T->Target() == target && !it.T->_killed) {
            it.T->_killed = true;
            ++n;
        }
    }
    return n;
}

Sequence& Sequence::Join(const TweenPtr& t) { return Insert(_lastStart, t); }

Sequence& Sequence::Insert(float at, const TweenPtr& t) {
    if (!t || t.get() == this) return *this;
    if (t->_loops < 0) t->_loops = 1;  // an endless tween has no place on a timeline
    // From here Tweens::Update skips it and drops it from the running list; the item holds it
    // instead.
    t->_nested = true;
    _items.push_back({at, t, nullptr});
    // The child's length is taken now. Set its delay and loops before inserting it, as later
    // changes do not move the end of the sequence.
    _duration = std::max(_duration, at + t->FullDuration());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A Join after an interval starts with the interval, not with the tween before it.
    _lastStart = _duration;
    _duration += std::max(0.0f, seconds);
    return *this;
}

// Leaves _lastStart alone, so a following Join still goes with the last appended tween or
// interval.
Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(_duration, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    _items.push_back({at, nullptr, std::move(fn)});
    _duration = std::max(_duration, at);
    return *this;
}

void Sequence::Apply(float /*eased*/, float progress) {
    const float local = progress * _duration;
    // The cursor starts at -1, so the first step at time 0 is not taken for a rewind.
    if (local < _cursor) {  // a new loop: rewind the children
        for (auto& it : _items) {
            it.Fired = false;
            if (it.T && !it.T->_killed) {
                it.T->_complete = false;
                it.T->_elapsed = 0;
            }
        }
        // Goes backwards so that the earliest item writes last. If A moves a node from 0 to 1 and
        // B from 1 to 2, B puts back 1 and then A puts back 0.
        for (auto it = _items.rbegin(); it != _items.rend(); ++it)
            if (it->T && !it->T->_killed && it->T->_begun) it->T->Goto(0);
    }
    _cursor = local;
    // Items run in the order they were added, not by start time. This matters when one long step
    // passes several callbacks.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& it = _items[i];
        if (local < it.Start) continue;
        if (it.T) {
            if (it.T->_killed || it.T->_complete) continue;
            // A step past the child's end lands exactly on it: for a 0.5 s child starting at 1,
            // local 1.8 gives 0.5, not 0.8, and the child completes.
            it.T->Goto(std::min(local - it.Start, it.T->FullDuration()));
        } else if (!it.Fired) {
            it.Fired = true;
            if (it.Callback) it.Callback();
        }
        if (_killed) return;  // killed from a callback
    }
}

// ---------------------------------------------------------------- Tweens

namespace {
// A tween that is already over does not match, so Kill does not count it.
bool KillIn(Tween& t, const void* target, bool complete) {
    if (t.Target() == target && t.IsActive()) {
        t.Kill(complete);
        return true;
    }
    return false;
}
}  // namespace

TweenPtr Tweens::Add(TweenPtr t) {
    Running().push_back(t);
    return t;
}

// Has no target until SetTarget is called, and Tweens::Kill ignores null, so without one it must
// be stopped through the returned pointer.
TweenPtr Tweens::Number(float from, float to, float duration, std::function<void(float)> set) {
    auto t = std::make_shared<FnTween>(duration, nullptr, [from, to, set = std::move(set)](float e, float) {
        if (set) set(from + (to - from) * e);
    });
    return Add(t);
}

// Like the other node helpers, holds the bare node pointer. Kill the node's tweens before
// destroying it, and leave the target as the node, or that Kill will not find them.
TweenPtr Tweens::Move(Node* n, Vec3 to, float duration) {
    return FromStart<Vec3>(
        n, duration, [n] { return n->WorldPosition(); },
        [n, to](Vec3 from, float e) { n->SetWorldPosition(LerpVec(from, to, e)); });
}

TweenPtr Tweens::LocalMove(Node* n, Vec3 to, float duration) {
    return FromStart<Vec3>(
        n, duration, [n] { return n->LocalPosition(); },
        [n, to](Vec3 from, float e) { n->SetLocalPosition(LerpVec(from, to, e)); });
}

TweenPtr Tweens::Scale(Node* n, Vec2 to, float duration) {
    return FromStart<Vec2>(
        n, duration, [n] { return n->LocalScale(); },
        [n, to](Vec2 from, float e) { n->SetLocalScale(LerpVec(from, to, e)); });
}

TweenPtr Tweens::Rotate(Node* n, float to, float duration) {
    return FromStart<float>(
        n, duration, [n] { return n->LocalRotation(); },
        [n, to](float from, float e) { n->SetLocalRotation(Lerp(from, to, e)); });
}

TweenPtr Tweens::RotateBy(Node* n, float by, float duration) {
    // Adds to the start angle, so a `by` of 720 makes two full turns.
    return FromStart<float>(
        n, duration, [n] { return n->LocalRotation(); },
        [n, by](float from, float e) { n->SetLocalRotation(from + by * e); });
}

TweenPtr Tweens::Fade(Node* n, float to, float duration) {
    // Reads the colour afresh at each step and replaces its alpha, so a change of hue made
    // meanwhile is kept.
    return FromStart<float>(
        n, duration, [n] { return n->GetColor().a; },
        [n, to](float from, float e) { n->SetColor(n->GetColor().WithAlpha(Lerp(from, to, e))); });
}

TweenPtr Tweens::FadeGroup(Node* n, float to, float duration) {
    return FromStart<float>(
        n, duration, [n] { return n->GroupAlpha(); },
        [n, to](float from, float e) { n->SetGroupAlpha(Lerp(from, to, e)); });
}

TweenPtr Tweens::ColorTo(Node* n, Color to, float duration) {
    return FromStart<Color>(
        n, duration, [n] { return n->GetColor(); },
        [n, to](Color from, float e) { n->SetColor(LerpColor(from, to, e)); });
}

TweenPtr Tweens::Size(UiNode* n, Vec2 to, float duration) {
    return FromStart<Vec2>(
        n, duration, [n] { return n->SizeDelta; },
        [n, to](Vec2 from, float e) { n->SizeDelta = LerpVec(from, to, e); });
}

TweenPtr Tweens::AnchorMove(UiNode* n, Vec2 to, float duration) {
    return FromStart<Vec2>(
        n, duration, [n] { return n->AnchoredPosition; },
        [n, to](Vec2 from, float e) { n->AnchoredPosition = LerpVec(from, to, e); });
}

TweenPtr Tweens::ShakePosition(Node* n, float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake<Vec3>(
        n, duration, strength, vibrato, randomness, fadeOut, [n] { return n->LocalPosition(); },
        [n](Vec3 base, Vec2 o) { n->SetLocalPosition({base.x + o.x, base.y + o.y, base.z}); });
}

TweenPtr Tweens::ShakeScale(Node* n, float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake<Vec2>(
        n, duration, strength, vibrato, randomness, fadeOut, [n] { return n->LocalScale(); },
        [n](Vec2 base, Vec2 o) { n->SetLocalScale(base + o); });
}

TweenPtr Tweens::ShakeRotation(Node* n, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Uses just the x offset, so the angle swings within `strength` degrees either side of the
    // base.
    return Shake<float>(
        n, duration, {strength, strength}, vibrato, randomness, fadeOut, [n] { return n->LocalRotation(); },
        [n](float base, Vec2 o) { n->SetLocalRotation(base + o.x); });
}

// Already in the running list while still empty. Fill it before the next Update, since a sequence
// of length 0 completes at once.
SequencePtr Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    Add(s);
    return s;
}

int Tweens::Kill(const void* target, bool complete) {
    // Null is the target of tweens that were given none; matching it would stop them all.
    if (!target) return 0;
    int killed = 0;
    // Callbacks of killed tweens may add tweens: walk a copy.
    std::vector<TweenPtr> copy = Running();
    for (auto& t : copy) {
        if (KillIn(*t, target, complete)) ++killed;
    }
    // Tweens inside sequences would otherwise go on touching a destroyed target.
    for (auto& t : copy)
        if (t->IsSequence() && t->IsActive()) killed += static_cast<Sequence*>(t.get())->KillTarget(target);
    return killed;
}

// A sequence counts as one and its children are left out; a null target counts all active
// top-level tweens.
int Tweens::Count(const void* target) {
    int n = 0;
    for (auto& t : Running())
        if (t->IsActive() && !t->_nested && (!target || t->Target() == target)) ++n;
    return n;
}

double Tweens::SecondsToNextChange() {
    double best = std::numeric_limits<double>::infinity();
    const double scale = Time::TimeScale();
    for (auto& t : Running()) {
        if (t->_nested || !t->IsActive()) continue;
        // In the tween's own seconds. For game time these are divided by the scale: 0.2 s at
        // double speed is 0.1 real seconds.
        const double own = t->SecondsToNextChange();
        if (own == std::numeric_limits<float>::infinity()) continue;
        if (t->RealTime()) best = std::min(best, own);
        else if (scale > 0) best = std::min(best, own / scale);  // a stopped game clock moves nothing
        if (best <= 0) return 0;
    }
    return best;
}

void Tweens::Update(float gameDt, float realDt) {
    auto& list = Running();
    // Taken before the loop, so tweens added by callbacks wait for the next frame. The second test
    // in the loop covers a callback that empties the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // A copy of the pointer, because a callback may grow or clear the list while this tween is
        // running.
        TweenPtr t = list[i];
        if (t->_nested || !t->IsActive()) continue;
        t->Advance(t->RealTime() ? realDt : gameDt);
    }
    std::erase_if(list, [](const TweenPtr& t) { return t->_nested || !t->IsActive(); });
}

// Lets go of the tweens without calling OnKill or OnComplete.
void Tweens::Reset() { Running().clear(); }

}  // namespace hex
