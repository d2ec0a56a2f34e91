#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace fc {

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Free lists of routine frames by size class (multiples of 64 bytes up to
// 4 KiB). Frames are only ever reused, never handed back: the pool holds at
// most the peak number of frames alive at once. The game loop is the only
// thread that makes routines.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* gFreeFrames[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
}  // namespace
#endif

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame is a plain allocation, so a use of a
// freed routine frame is still caught.
void* RoutinePromise::operator new(std::size_t size) { return ::operator new(size); }
void RoutinePromise::operator delete(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
void* RoutinePromise::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = gFreeFrames[c]) {
        gFreeFrames[c] = f->next;
        return f;
    }
    return ::operator new(c * kClassBytes);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = gFreeFrames[c];
    gFreeFrames[c] = f;
}
#endif

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = other.frame_;
        other.frame_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine made but never started is simply dropped.
    if (frame_) frame_.destroy();
}

void RoutinePromise::unhandled_exception() {
    // The routine ends at the throw; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void WaitSeconds::await_suspend(Routine::Frame frame) const noexcept {
    RoutinePromise& p = frame.promise();
    p.waitKind = WaitKind::GameSeconds;
    p.wakeAt = (p.time != nullptr ? p.time->gameTime : 0.0) + static_cast<double>(seconds);
}

void WaitRealSeconds::await_suspend(Routine::Frame frame) const noexcept {
    RoutinePromise& p = frame.promise();
    p.waitKind = WaitKind::RealSeconds;
    p.wakeAt = (p.time != nullptr ? p.time->unscaledTime : 0.0) + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Frame frame) const noexcept {
    frame.promise().waitKind = WaitKind::Frame;
}

bool RoutineHandle::IsRunning() const {
    return scheduler_ != nullptr && scheduler_->IsRunning(index_, generation_);
}

}  // namespace fc
