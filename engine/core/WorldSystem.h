#pragma once
// An engine service that steps with the World (physics, navigation,
// rendering, audio, input). Each hook runs once per phase, after the
// components' own hook for that phase.

namespace fc {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Once per physics step, after the components' OnPhysicsStep. [step: seconds]
    virtual void OnPhysicsStep(float /*step*/) {}
    // Before the frame's components' OnUpdate (input polling).
    virtual void OnBeforeUpdate() {}
    // After the components' OnUpdate, before routines and delayed calls.
    virtual void OnAfterUpdate() {}
    // After late update: drawing and the audio listener.
    virtual void OnAfterLateUpdate() {}
    // After the end-of-frame removals and scene loads.
    virtual void OnEndOfFrame() {}
};

}  // namespace fc
