#pragma once
// Timed routines: C++20 coroutines run by the World on the game-loop thread.
//
//     Routine Component::Blink() {
//         co_await WaitSeconds{0.5f};      // game time: holds at time scale 0
//         co_await WaitRealSeconds{0.2f};  // unscaled time
//         co_await NextFrame{};            // the next frame's routine phase
//     }
//     RoutineHandle h = StartRoutine(Blink());
//
// A wait of S seconds ends in the first routine phase of a later frame in
// which at least S seconds (to 1 microsecond) have passed since it began.
// Waits are resumed after the frame's per-frame updates, before late update.
//
// g++ 12 miscompiles two coroutine patterns (double free under ASan); keep
// both out of routine bodies:
//   - a co_await inside the braced initializer of an aggregate
//     (await into a local first, then build the aggregate from it);
//   - a lambda with a non-trivial capture created as a temporary in the same
//     full expression as a co_await (bind the lambda to a local first).

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace fc {

class RoutineScheduler;
struct Time;

enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds };

struct RoutinePromise;

// The object a routine function returns. Move-only; owns the coroutine frame
// until Component::StartRoutine hands it to the scheduler.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Frame = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Frame frame) : frame_(frame) {}
    Routine(Routine&& other) noexcept : frame_(other.frame_) { other.frame_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Frame Release() {
        Frame f = frame_;
        frame_ = {};
        return f;
    }

private:
    Frame frame_;
};

struct RoutinePromise {
    // Routine frames come from a recycling pool, so a routine that restarts
    // itself every frame (a state machine) allocates nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    WaitKind waitKind = WaitKind::None;
    double wakeAt = 0.0;  // seconds of game or unscaled time
    const Time* time = nullptr;  // set by the scheduler before the first step

    Routine get_return_object() { return Routine(Routine::Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Waits `seconds` of game time (scaled; frozen at time scale 0). [Limit: >= 0]
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real (unscaled) time. [Limit: >= 0]
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept;
    void await_resume() const noexcept {}
};

// Names one started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    RoutineHandle(const RoutineScheduler* s, uint32_t index, uint32_t generation)
        : scheduler_(s), index_(index), generation_(generation) {}
    const RoutineScheduler* scheduler_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace fc
