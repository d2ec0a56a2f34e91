/*
 * Checks a component's requests against its state and passes them on to the World, which handles
 * enabling and disabling, and to the World's routine and delayed-call schedulers. GetTransform()
 * needs an owner to be set.
 */
#include "engine/core/Component.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->transform; }

const Time& Component::GetTime() const { return GetWorld().GetTime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is inactive or the component not yet created, only the flag is stored.
    if (owner_ == nullptr || !owner_->ActiveInHierarchy() || !created_) return;
    if (enabled) {
        GetWorld().EnableComponent(*this);
    } else {
        GetWorld().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && created_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (owner_ == nullptr || !owner_->ActiveInHierarchy()) {
        Log::Error("Routine not started: object '" + (owner_ ? owner_->name : std::string()) +
                   "' is inactive");
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetWorld().Routines().Stop(handle);
    // Clearing the caller's handle keeps it from still naming a routine that was stopped.
    handle = {};
}

void Component::StopAllRoutines() {
    // With no routines counted the scheduler is not consulted at all; CancelDelayedCalls() uses
    // its own count the same way.
    if (routineCount_ > 0) GetWorld().Routines().StopAllOf(*this);
}

void Component::CallAfter(float seconds, std::function<void()> call) {
    if (owner_ == nullptr || !owner_->ActiveInHierarchy()) {
        Log::Error("Delayed call not made: object '" + (owner_ ? owner_->name : std::string()) +
                   "' is inactive");
        return;
    }
    GetWorld().Delayed().Add(*this, seconds, std::move(call));
}

void Component::CancelDelayedCalls() {
    if (delayedCount_ > 0) GetWorld().Delayed().CancelAllOf(*this);
}

}  // namespace fc
