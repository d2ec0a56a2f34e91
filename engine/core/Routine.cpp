#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace fc {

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
