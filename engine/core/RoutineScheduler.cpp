#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace fc {

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_) {
        if (s.frame) s.frame.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.frame = routine.Release();
    s.owner = &owner;
    s.stopRequested = false;
    s.frame.promise().time = &time_;
    ++running_;
    ++owner.routineCount_;
    uint32_t generation = s.generation;
    Resume(index);
    return RoutineHandle(this, index, generation);
}

bool RoutineScheduler::IsRunning(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return false;
    const Slot& s = slots_[index];
    return s.generation == generation && s.frame && !s.stopRequested;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.scheduler_ != this || !IsRunning(handle.index_, handle.generation_)) return;
    Slot& s = slots_[handle.index_];
    if (s.executing) {
        // Stopping itself (or a routine further up the call chain): the frame
        // is freed when it next suspends.
        s.stopRequested = true;
        return;
    }
    Free(handle.index_);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.frame || s.owner != &owner || s.stopRequested) continue;
        if (s.executing) {
            s.stopRequested = true;
        } else {
            Free(i);
        }
    }
}

void RoutineScheduler::Resume(uint32_t index) {
    slots_[index].executing = true;
    Routine::Frame frame = slots_[index].frame;
    frame.promise().waitKind = WaitKind::None;
    frame.resume();
    // The step may have started routines: slots_ can have moved.
    Slot& s = slots_[index];
    s.executing = false;
    s.startFrame = time_.frameCount;
    if (s.frame.done() || s.stopRequested || s.frame.promise().waitKind == WaitKind::None) {
        Free(index);
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots_[index];
    Routine::Frame frame = s.frame;
    Component* owner = s.owner;
    s.frame = {};
    s.owner = nullptr;
    s.stopRequested = false;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
    --running_;
    if (owner != nullptr && owner->routineCount_ > 0) --owner->routineCount_;
    // Destroying the frame runs the destructors of the routine's locals, which
    // may stop other routines; the slot is already free by then.
    frame.destroy();
}

bool RoutineScheduler::Ready(const Slot& s) const {
    if (time_.frameCount <= s.startFrame) return false;
    const RoutinePromise& p = s.frame.promise();
    switch (p.waitKind) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return time_.gameTime + kTimeTolerance >= p.wakeAt;
        case WaitKind::RealSeconds:
            return time_.unscaledTime + kTimeTolerance >= p.wakeAt;
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Slots added during the pass hold routines that have just waited; Ready
    // refuses them until a later frame.
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.frame || s.executing || s.stopRequested || !Ready(s)) continue;
        Resume(i);
    }
}

}  // namespace fc
