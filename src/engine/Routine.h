#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hex {

// A routine runs over several frames (C++20 coroutine). It waits with
//   co_await WaitFrame();  co_await WaitSeconds(s);  co_await WaitRealSeconds(s);
//   co_await WaitFixedStep();  co_await WaitUntil(pred);  std::string err = co_await other;
// and ends with an error through co_await Routine::Fail("message").
class Routine {
public:
    enum class WaitKind { None, Frame, GameSeconds, RealSeconds, FixedStep, Until, Child };
    struct State {
        bool Done = false;
        bool Stopped = false;
        std::string Error;
    };
    struct promise_type {
        WaitKind Wait = WaitKind::None;
        double Until = 0;
        long long Frame = 0;
        std::function<bool()> Predicate;
        std::shared_ptr<State> Child;
        std::shared_ptr<State> Self = std::make_shared<State>();
        bool Failed = false;
        const void* Owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }
    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

    struct FailAwaiter {
        std::string Message;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) {
            h.promise().Failed = true;
            h.promise().Self->Error = std::move(Message);
        }
        void await_resume() const noexcept {}
    };
    static FailAwaiter Fail(std::string message) { return {std::move(message)}; }

private:
    Handle _h;
};

// `std::string error = co_await child;` runs the child routine to its end.
struct RoutineChildAwaiter {
    Routine Child;
    std::shared_ptr<Routine::State> ChildState;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent);
    std::string await_resume() const { return ChildState ? ChildState->Error : std::string(); }
};
inline RoutineChildAwaiter operator co_await(Routine&& r) { return RoutineChildAwaiter{std::move(r), nullptr}; }

struct WaitAwaiter {
    Routine::WaitKind Kind;
    double Seconds = 0;
    std::function<bool()> Predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline WaitAwaiter WaitFrame() { return {Routine::WaitKind::Frame, 0, {}}; }
inline WaitAwaiter WaitSeconds(double s) { return {Routine::WaitKind::GameSeconds, s, {}}; }
inline WaitAwaiter WaitRealSeconds(double s) { return {Routine::WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter WaitFixedStep() { return {Routine::WaitKind::FixedStep, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> pred) { return {Routine::WaitKind::Until, 0, std::move(pred)}; }

// Runs every routine on the main thread. Routines that belong to an owner stop with it.
class Routines {
public:
    using Ticket = std::shared_ptr<const Routine::State>;
    // Starts the routine at once (it runs to its first wait) and returns its state.
    static Ticket Start(Routine routine, const void* owner = nullptr);
    static void StopAll(const void* owner);
    static void Stop(const Ticket& ticket);
    // Called by the loop: after the frame callbacks and after each fixed step.
    static void RunFrame();
    static void RunFixedStep();
    static int Count();
    static void Reset();
    // Seconds of real time until something here is due: a timer or a routine's timed wait
    // (game seconds at the current time scale); 0 when a routine waits for frames or polls,
    // a large number when nothing is timed. Waits for fixed steps are not counted: the loop
    // catches fixed steps up when it wakes.
    static double SecondsToNextWake();

    // Delayed calls on the game clock (or real time); a name lets the caller cancel it.
    static void Invoke(std::function<void()> fn, double delay, const void* owner = nullptr, std::string name = {},
                       bool realTime = false);
    static void CancelInvoke(const void* owner, const std::string& name = {});
    static bool IsInvoking(const void* owner, const std::string& name);

private:
    static std::shared_ptr<Routine::State> Adopt(Routine::Handle h, const void* owner);
    friend struct RoutineChildAwaiter;
};

}  // namespace hex
