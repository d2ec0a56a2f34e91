#pragma once
// Runs the timed routines of one World. Slots are reused, so a steady frame
// (nothing started or ended) allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Routine.h"

namespace fc {

struct Time;
class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine, runs its first step and returns its handle (empty when
    // the first step already finished it).
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(uint32_t index, uint32_t generation) const;

    // Resumes every routine whose wait has ended. Routines started during this
    // phase first wait into a later frame.
    void Tick();

    size_t RunningCount() const { return running_; }

private:
    struct Slot {
        Routine::Frame frame;
        Component* owner = nullptr;
        uint64_t startFrame = 0;  // frame count when its current wait began
        uint32_t generation = 1;
        bool executing = false;
        bool stopRequested = false;
    };
    void Resume(uint32_t index);
    void Free(uint32_t index);
    bool Ready(const Slot& s) const;

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t running_ = 0;
};

}  // namespace fc
