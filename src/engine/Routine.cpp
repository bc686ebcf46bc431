/*
 * Drives coroutines and delayed calls from two static lists, one of started routines and one of
 * timers. Adopt runs a routine to its first wait; if it has not finished there, its handle joins
 * the list, and a later Sweep resumes it once the wait stored in its promise is over. Stopping
 * sets a flag in the shared State and leaves destruction to the next sweep, so tickets can still
 * read the result. RunFrame and RunFixedStep divide the kinds of wait between them, and RunFrame
 * also fires the due timers, after the routines.
 */
#include <algorithm>
#include "engine/Routine.h"

#include <exception>

#include "base/Log.h"
#include "engine/Time.h"

namespace hex {
namespace {

// The list owns the coroutine behind H and has to destroy it. Owner is compared, not dereferenced.
struct Running {
    Routine::Handle H;
    const void* Owner;
};
// At is a point on the clock that Real selects. A cancelled entry stays in the vector until the
// next RunFrame removes it.
struct Delayed {
    std::function<void()> Fn;
    double At;
    const void* Owner;
    std::string Name;
    bool Real;
    bool Cancelled = false;
};

std::vector<Running>& List() {
    static std::vector<Running> list;
    return list;
}
std::vector<Delayed>& Timers() {
    static std::vector<Delayed> timers;
    return timers;
}

bool Finished(Routine::Handle h) { return h.done() || h.promise().Failed || h.promise().Self->Stopped; }

// Done has to be set first, because destroy ends the promise that holds Self.
void Finish(Routine::Handle h) {
    h.promise().Self->Done = true;
    h.destroy();
}

// FixedStep passes only in the fixed phase and the other kinds only outside it. The 1e-9 absorbs
// rounding in the deadline sums.
bool Ready(Routine::promise_type& p, bool fixedPhase) {
    using K = Routine::WaitKind;
    switch (p.Wait) {
    case K::None: return !fixedPhase;
    case K::Frame: return !fixedPhase && Time::FrameCount() > p.Frame;
    case K::GameSeconds: return !fixedPhase && Time::GameTime() >= p.Until - 1e-9;
    case K::RealSeconds: return !fixedPhase && Time::RealTime() >= p.Until - 1e-9;
    case K::FixedStep: return fixedPhase;
    case K::Until: return !fixedPhase && (!p.Predicate || p.Predicate());
    case K::Child: return !fixedPhase && (!p.Child || p.Child->Done);
    }
    return false;
}

void Sweep(bool fixedPhase) {
    // Resuming may start new routines; walk by index over the list as it was.
    auto& list = List();
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // Copied, because a routine started during the resume can make the vector move its
        // entries.
        Routine::Handle h = list[i].H;
        if (!h || Finished(h)) continue;
        if (!Ready(h.promise(), fixedPhase)) continue;
        // Cleared before the resume: the coroutine stores its next wait while it runs, and
        // clearing afterwards would wipe it.
        h.promise().Wait = Routine::WaitKind::None;
        h.promise().Predicate = nullptr;
        h.resume();
    }
    auto reap = [&list] {
        std::vector<Running> keep;
        keep.reserve(list.size());
        for (auto& r : list) {
            // Stopped routines end here too, so a parent that waits for one goes on.
            if (r.H && Finished(r.H)) Finish(r.H);
            else if (r.H) keep.push_back(r);
        }
        list.swap(keep);
    };
    reap();
    if (fixedPhase) return;
    // A parent goes on in the frame its child ends (children come after their parents in the
    // list), as it does when the child ends in its first run: a chain of routines costs no
    // frames of its own.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Routine::Handle h = list[i].H;
            if (!h || Finished(h)) continue;
            auto& p = h.promise();
            if (p.Wait != Routine::WaitKind::Child || (p.Child && !p.Child->Done)) continue;
            p.Wait = Routine::WaitKind::None;
            h.resume();
            resumed = true;
        }
        // Done is set here, which is why the loop repeats. With A waiting for B and B for C, the
        // end of C lets one pass resume B; if B ends, the next pass resumes A.
        reap();
    }
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    Failed = true;
    try {
        // Rethrowing the current exception gives the handlers below its type.
        throw;
    } catch (const std::exception& e) {
        Self->Error = e.what();
    } catch (...) {
        Self->Error = "unknown exception";
    }
    Log::Error("Routine failed: " + Self->Error);
}

// Turns the wait into an absolute deadline: 0.5 seconds asked for at game time 2.0 gives Until
// 2.5.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.Wait = Kind;
    p.Frame = Time::FrameCount();
    if (Kind == Routine::WaitKind::GameSeconds) p.Until = Time::GameTime() + Seconds;
    if (Kind == Routine::WaitKind::RealSeconds) p.Until = Time::RealTime() + Seconds;
    p.Predicate = std::move(Predicate);
}

// Returning false lets the parent run on without suspending. The child takes over the parent's
// owner, so StopAll reaches both.
bool RoutineChildAwaiter::await_suspend(Routine::Handle parent) {
    Routine::Handle child = Child.Release();
    if (!child) return false;
    ChildState = child.promise().Self;
    auto& p = parent.promise();
    Routines::Adopt(child, p.Owner);
    if (ChildState->Done) return false;  // finished in its first run: go on at once
    p.Wait = Routine::WaitKind::Child;
    p.Child = ChildState;
    return true;
}

// The state is copied before the resume, since Finish may destroy the promise. The caller can read
// Done and Error even if the routine ended at once.
std::shared_ptr<Routine::State> Routines::Adopt(Routine::Handle h, const void* owner) {
    h.promise().Owner = owner;
    auto state = h.promise().Self;
    h.resume();
    if (Finished(h)) {
        Finish(h);
    } else {
        List().push_back({h, owner});
    }
    return state;
}

Routines::Ticket Routines::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return nullptr;
    return Adopt(h, owner);
}

// A null owner matches what was started without one. Only flags change, so a routine can call this
// in the middle of a sweep.
void Routines::StopAll(const void* owner) {
    for (auto& r : List())
        if (r.H && r.Owner == owner) r.H.promise().Self->Stopped = true;
    CancelInvoke(owner);
}

// Marks this routine alone: a child it waits for has its own entry and runs on.
void Routines::Stop(const Ticket& ticket) {
    if (!ticket) return;
    for (auto& r : List())
        if (r.H && r.H.promise().Self == ticket) r.H.promise().Self->Stopped = true;
}

void Routines::RunFrame() {
    Sweep(false);
    auto& timers = Timers();
    // Calls may add timers; take the due ones first.
    std::vector<Delayed> due;
    for (auto& t : timers) {
        if (t.Cancelled) continue;
        const double now = t.Real ? Time::RealTime() : Time::GameTime();
        if (now >= t.At - 1e-9) {
            // The mark makes the erase below drop the timer before its call runs. Cancelling
            // another timer that is due in this same frame therefore comes too late.
            due.push_back(t);
            t.Cancelled = true;
        }
    }
    std::erase_if(timers, [](const Delayed& d) { return d.Cancelled; });
    for (auto& d : due) d.Fn();
}

void Routines::RunFixedStep() { Sweep(true); }

// Game deadlines are converted to real time: 3 game seconds left at scale 0.5 are 6 real ones. A
// Child wait adds nothing, as the child has its own entry.
double Routines::SecondsToNextWake() {
    constexpr double NEVER = 1e9;
    double best = NEVER;
    const double scale = Time::TimeScale();
    auto game = [&](double at) {
        // A stopped game clock never reaches a game-time deadline.
        if (scale > 0) best = std::min(best, std::max(0.0, (at - Time::GameTime()) / scale));
    };
    auto real = [&](double at) { best = std::min(best, std::max(0.0, at - Time::RealTime())); };
    for (auto& t : Timers()) {
        if (t.Cancelled) continue;
        if (t.Real) real(t.At);
        else game(t.At);
    }
    for (auto& r : List()) {
        if (!r.H || Finished(r.H)) continue;
        const auto& p = r.H.promise();
        switch (p.Wait) {
        case Routine::WaitKind::GameSeconds: game(p.Until); break;
        case Routine::WaitKind::RealSeconds: real(p.Until); break;
        case Routine::WaitKind::Frame:
        case Routine::WaitKind::Until:
        case Routine::WaitKind::None: return 0;
        default: break;
        }
    }
    return best;
}

int Routines::Count() {
    int n = 0;
    for (auto& r : List())
        if (r.H && !Finished(r.H)) ++n;
    return n;
}

// Must not be called from inside a routine, since destroying a coroutine that is not suspended is
// undefined. Done is not set for the routines dropped here.
void Routines::Reset() {
    for (auto& r : List())
        if (r.H) r.H.destroy();
    List().clear();
    Timers().clear();
}

// Names need not be unique: the same name again adds a second timer.
void Routines::Invoke(std::function<void()> fn, double delay, const void* owner, std::string name, bool realTime) {
    const double now = realTime ? Time::RealTime() : Time::GameTime();
    Timers().push_back({std::move(fn), now + delay, owner, std::move(name), realTime});
}

void Routines::CancelInvoke(const void* owner, const std::string& name) {
    for (auto& t : Timers())
        if (t.Owner == owner && (name.empty() || t.Name == name)) t.Cancelled = true;
}

// An empty name matches unnamed timers here, while in CancelInvoke it matches all of the owner's.
bool Routines::IsInvoking(const void* owner, const std::string& name) {
    for (auto& t : Timers())
        if (!t.Cancelled && t.Owner == owner && t.Name == name) return true;
    return false;
}

}  // namespace hex
