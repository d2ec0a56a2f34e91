#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in order, each at most once unless noted:
//   OnCreate    when its object is first active (for an object built by a scene
//               load or a template copy: after the whole tree exists)
//   OnEnable    each time it becomes enabled on an active object
//   OnStart     once, before its first OnUpdate, and only after every component
//               made by the same load or copy has run OnCreate
//   OnPhysicsStep / OnUpdate / OnLateUpdate   every physics step / frame
//   OnDisable   each time it stops being enabled on an active object
//   OnDestroy   when it is freed (end of the frame of the Destroy request)
//
// The World calls a per-step hook only on components whose class overrides it
// (the class is known where AddComponent makes it); the base versions do nothing.
//
// Timed routines and delayed calls belong to the component: they end when it
// is destroyed or its object is deactivated (disabling only the component does
// not end them).

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace fc {

class GameObject;
class Transform;
struct Time;
struct Collision;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& GetObject() const { return *owner_; }
    Transform& GetTransform() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created.
    bool IsActiveAndEnabled() const;

    // Starts `routine`: its first step runs now, up to its first wait. On an
    // inactive object nothing starts, an error line is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Runs `call` once after `seconds` of game time (in the first frame after
    // the time has passed; never in the frame it was asked for).
    void CallAfter(float seconds, std::function<void()> call);
    void CancelDelayedCalls();

    // Physics contacts, dispatched after the physics step to the components of
    // both objects.
    virtual void OnCollisionBegin(const Collision& /*collision*/) {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class DelayedCalls;

    // The per-step hooks, as bits of stepHooks_ and indexes of the World's hook lists.
    enum StepHook : uint8_t { kPhysicsStepHook, kUpdateHook, kLateUpdateHook, kStepHookCount };
    static constexpr uint8_t kAllStepHooks = (1u << kStepHookCount) - 1;

    // The step hooks T's class overrides, as bits. A hook T redeclares, even one
    // out of reach here (private), counts as overridden; only the base's own is left out.
    template <class T>
    static constexpr uint8_t StepHooksOf() {
        uint8_t hooks = kAllStepHooks;
        if (requires {
                { &T::OnPhysicsStep } -> std::same_as<void (Component::*)()>;
            }) {
            hooks &= ~(1u << kPhysicsStepHook);
        }
        if (requires {
                { &T::OnUpdate } -> std::same_as<void (Component::*)()>;
            }) {
            hooks &= ~(1u << kUpdateHook);
        }
        if (requires {
                { &T::OnLateUpdate } -> std::same_as<void (Component::*)()>;
            }) {
            hooks &= ~(1u << kLateUpdateHook);
        }
        return hooks;
    }
    bool HasStepHook(StepHook hook) const { return (stepHooks_ >> hook) & 1u; }

    GameObject* owner_ = nullptr;  // the owning object outlives the component
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t stepHooks_ = kAllStepHooks;               // the step hooks the World calls
    uint64_t creationNumber_ = 0;                     // see World::AttachedCount
    size_t listIndex_ = 0;                            // index in the World's component list
    std::array<size_t, kStepHookCount> hookIndex_{};  // index in each of its hook lists
    uint32_t routineCount_ = 0;
    uint32_t delayedCount_ = 0;
};

}  // namespace fc
