/*
 * Queues raw presses, moves and releases, and turns them once per Update into Finger records and
 * handler calls. Update keeps a fixed order: drop the fingers lifted last frame, latch the wheel,
 * replay the queue, rebuild the view, then call the down, update, up and tap handlers. Handlers
 * therefore see where the fingers stood at the end of the batch. Keyboard state is separate: two
 * flag arrays, with EndFrame closing the frame's presses.
 */
#include "engine/Touch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/World.h"

namespace hex {
namespace {

struct Raw {
    enum Kind { Down, Move, Up } K;
    int Id;
    Vec2 At;
};

struct State {
    // Held by pointer so a Finger keeps its address when this vector grows; View and the lists
    // given to callers point at these objects.
    std::vector<std::unique_ptr<Finger>> Owned;
    std::vector<Finger*> View;
    std::vector<Raw> Pending;
    std::vector<std::pair<const void*, Touch::FingerFn>> Downs, Updates, Ups, Taps;
};
State& S() {
    static State s;
    return s;
}

// A handler removed during the round still runs in it, and one added waits for the next round.
void Fire(std::vector<std::pair<const void*, Touch::FingerFn>>& list, Finger& f) {
    auto copy = list;  // handlers may add or remove handlers
    for (auto& [o, fn] : copy)
        if (fn) fn(f);
}

// Skips lifted fingers, so an id released and pressed again within one batch gets a fresh record
// while the old one still delivers its up event.
Finger* Find(int id) {
    for (auto& f : S().Owned)
        if (f->Index == id && f->Set) return f.get();
    return nullptr;
}

std::array<bool, static_cast<std::size_t>(Key::Count)> g_held{}, g_pressed{};

}  // namespace

Vec3 Finger::GetWorldPosition(const Camera& camera) const { return camera.ScreenToWorld(ScreenPosition); }

void Touch::OnFingerDown(const void* owner, FingerFn fn) { S().Downs.emplace_back(owner, std::move(fn)); }
void Touch::OnFingerUpdate(const void* owner, FingerFn fn) { S().Updates.emplace_back(owner, std::move(fn)); }
void Touch::OnFingerUp(const void* owner, FingerFn fn) { S().Ups.emplace_back(owner, std::move(fn)); }
void Touch::OnFingerTap(const void* owner, FingerFn fn) { S().Taps.emplace_back(owner, std::move(fn)); }

void Touch::RemoveHandlers(const void* owner) {
    auto drop = [owner](auto& list) { std::erase_if(list, [owner](auto& p) { return p.first == owner; }); };
    drop(S().Downs);
    drop(S().Updates);
    drop(S().Ups);
    drop(S().Taps);
}

const std::vector<Finger*>& Touch::Fingers() { return S().View; }

std::vector<Finger*> Touch::GetFingers(bool ignoreStartedOverGui, bool ignoreIsOverGui, int requiredCount) {
    std::vector<Finger*> out;
    for (Finger* f : S().View) {
        if (!f->Set) continue;
        if (ignoreStartedOverGui && f->StartedOverGui) continue;
        if (ignoreIsOverGui && f->IsOverGui) continue;
        out.push_back(f);
    }
    // A positive count is exact, not a minimum: with 2 required, three matching fingers give an
    // empty list.
    if (requiredCount > 0 && static_cast<int>(out.size()) != requiredCount) out.clear();
    return out;
}

int Touch::TouchCount() {
    int n = 0;
    for (Finger* f : S().View)
        if (f->Set) ++n;
    return n;
}

Vec2 Touch::ScreenCenter(const std::vector<Finger*>& fingers) {
    if (fingers.empty()) return {};
    Vec2 sum;
    for (const Finger* f : fingers) sum += f->ScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

Vec2 Touch::LastScreenCenter(const std::vector<Finger*>& fingers) {
    if (fingers.empty()) return {};
    Vec2 sum;
    for (const Finger* f : fingers) sum += f->LastScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

float Touch::PinchRatio(const std::vector<Finger*>& fingers, float wheelSensitivity) {
    float ratio = 1;
    if (fingers.size() >= 2) {
        const Vec2 c = ScreenCenter(fingers), lc = LastScreenCenter(fingers);
        // Spread is the sum of distances from the centre. Two fingers 100 pixels apart last frame
        // and 200 now give 100 / 200 = 0.5.
        float now = 0, last = 0;
        for (const Finger* f : fingers) {
            now += (f->ScreenPosition - c).Length();
            last += (f->LastScreenPosition - lc).Length();
        }
        // Fingers on one spot have no spread; the ratio then stays 1 instead of becoming 0 or
        // dividing by 0.
        if (now > 0 && last > 0) ratio = last / now;
    }
    if (wheelSensitivity != 0 && _wheel != 0) {
        // The step count is an exponent: at sensitivity 0.1, two positive steps give 0.9 * 0.9 =
        // 0.81 and two negative ones 1.1 * 1.1 = 1.21.
        const double base = _wheel > 0 ? 1.0 - static_cast<double>(wheelSensitivity) : 1.0 + static_cast<double>(wheelSensitivity);
        ratio *= static_cast<float>(std::pow(base, static_cast<double>(std::fabs(_wheel))));
    }
    return ratio;
}

void Touch::Press(int id, Vec2 screen) { S().Pending.push_back({Raw::Down, id, screen}); }
void Touch::Move(int id, Vec2 screen) { S().Pending.push_back({Raw::Move, id, screen}); }
void Touch::Release(int id, Vec2 screen) { S().Pending.push_back({Raw::Up, id, screen}); }

void Touch::Update(float dt) {
    State& s = S();
    // Fingers that went up last frame leave now.
    std::erase_if(s.Owned, [](const std::unique_ptr<Finger>& f) { return !f->Set; });
    // Done before the queue is replayed, so several moves in one frame add up to one delta and a
    // finger pressed in this batch starts at age 0.
    for (auto& f : s.Owned) {
        f->LastScreenPosition = f->ScreenPosition;
        f->Age += dt;
        f->Down = f->Up = false;
    }
    _wheel = _pendingWheel;
    _wheelAt = _pendingWheelAt;
    _pendingWheel = 0;
    std::vector<Finger*> downs, ups;
    for (const Raw& r : s.Pending) {
        Finger* f = Find(r.Id);
        if (r.K == Raw::Down) {
            // A second press of an id that is still down is ignored, which keeps its start point
            // and age.
            if (f) continue;
            auto nf = std::make_unique<Finger>();
            nf->Index = r.Id;
            nf->ScreenPosition = nf->LastScreenPosition = nf->StartScreenPosition = r.At;
            nf->StartedOverGui = nf->IsOverGui = OverGui ? OverGui(r.At) : false;
            nf->Down = true;
            downs.push_back(nf.get());
            s.Owned.push_back(std::move(nf));
        } else if (f) {
            f->ScreenPosition = r.At;
            if (r.K == Raw::Up) {
                f->Set = false;
                f->Up = true;
                ups.push_back(f);
            }
        }
    }
    // Emptied before the handlers run, so input they queue waits for the next Update.
    s.Pending.clear();
    s.View.clear();
    for (auto& f : s.Owned) {
        f->IsOverGui = OverGui ? OverGui(f->ScreenPosition) : false;
        s.View.push_back(f.get());
    }
    for (Finger* f : downs) Fire(s.Downs, *f);
    for (Finger* f : s.View)
        if (f->Set || f->Up) Fire(s.Updates, *f);
    for (Finger* f : ups) {
        // Measures start to end, not the path: a finger that wanders off and returns in time is
        // still a tap.
        f->Tap = f->Age <= TapThreshold && f->SwipeScreenDelta().Length() <= SwipeThreshold;
        Fire(s.Ups, *f);
        if (f->Tap) Fire(s.Taps, *f);
    }
}

void Touch::ForgetFingers() {
    State& s = S();
    s.Owned.clear();
    s.View.clear();
    s.Pending.clear();
}

void Touch::Reset() {
    State& s = S();
    s.Owned.clear();
    s.View.clear();
    s.Pending.clear();
    s.Downs.clear();
    s.Updates.clear();
    s.Ups.clear();
    s.Taps.clear();
    _wheel = _pendingWheel = 0;
    _wheelAt = _pendingWheelAt = {};
    TapThreshold = DEFAULT_TAP_THRESHOLD;
    OverGui = nullptr;
}

bool Keys::Pressed(Key k) { return g_pressed[static_cast<std::size_t>(k)]; }
bool Keys::Held(Key k) { return g_held[static_cast<std::size_t>(k)]; }
void Keys::Press(Key k) {
    // Repeated presses of a held key do not count as new ones.
    if (!g_held[static_cast<std::size_t>(k)]) g_pressed[static_cast<std::size_t>(k)] = true;
    g_held[static_cast<std::size_t>(k)] = true;
}
// Leaves the pressed flag alone, so a key pressed and released within one frame still reads as
// pressed until EndFrame.
void Keys::Release(Key k) { g_held[static_cast<std::size_t>(k)] = false; }
void Keys::EndFrame() { g_pressed.fill(false); }
void Keys::Reset() {
    g_pressed.fill(false);
    g_held.fill(false);
}

// The match is exact and case-sensitive; a name not in the table gives Unknown.
Key Keys::FromName(const std::string& name) {
    static const std::pair<const char*, Key> names[] = {
        {"escape", Key::Escape}, {"back", Key::Back}, {"return", Key::Return}, {"enter", Key::Return},
        {"backspace", Key::Backspace}, {"space", Key::Space}, {"tab", Key::Tab}, {"left", Key::Left},
        {"right", Key::Right}, {"up", Key::Up}, {"down", Key::Down}, {"p", Key::P}, {"f1", Key::F1}, {"f12", Key::F12}};
    for (auto& [n, k] : names)
        if (name == n) return k;
    return Key::Unknown;
}

}  // namespace hex
