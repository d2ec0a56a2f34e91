#pragma once
// Footstep sounds of the player, on its root object: one step each time the
// player has travelled a stride over the ground, at the step's volume
// (walkVolume standing, crouchVolume crouched, sprintVolume sprinting)
// times the effects level times 0.5.
//
// Designer fields:
//   source        plays the steps (best on a child object of its own)
//   stepClips     chosen at random for each step; no step sounds when empty
//   strideLength  metres between steps, 1.6 standing, crouchStride 1.0 crouched
//   walkVolume 0.7, crouchVolume 0.35, sprintVolume 1   [Limit: 0..1]

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class AudioSource;
class KitWalker;

class KitFootsteps : public Component {
public:
    Handle<AudioSource> source;
    std::vector<AudioClipRef> stepClips;
    float strideLength = 1.6f;
    float crouchStride = 1.0f;
    float walkVolume = 0.7f;
    float crouchVolume = 0.35f;
    float sprintVolume = 1.0f;

    // The step's own volume for the walker's stance now.
    float StepVolume() const;
    // Plays one step now (the effects level applied); false without a source or clip.
    bool PlayStep();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Handle<KitWalker> walker_;
    Vec3 lastPosition_{0.0f};
    float travelled_ = 0.0f;
    bool havePosition_ = false;
};

}  // namespace fc
