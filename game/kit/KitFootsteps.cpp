/*
 * Adds up horizontal movement frame by frame and plays a random clip once it reaches the stride
 * for the walker's stance. The walker is looked up once, at start; without one the standing stride
 * and volume apply.
 */
#include "game/kit/KitFootsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitWalker.h"

namespace fc {

void KitFootsteps::OnStart() { walker_ = GetObject().GetComponentInParent<KitWalker>(); }

float KitFootsteps::StepVolume() const {
    const KitWalker* w = walker_.Get();
    // Tested first, so crouching wins when both flags are set.
    if (w != nullptr && w->crouched) return crouchVolume;
    if (w != nullptr && w->sprintActive) return sprintVolume;
    return walkVolume;
}

bool KitFootsteps::PlayStep() {
    AudioSource* s = source.Get();
    if (s == nullptr || stepClips.empty()) return false;
    const AudioClipRef& clip =
        stepClips[static_cast<size_t>(GetWorld().random.Range(0, static_cast<int>(stepClips.size())))];
    if (!clip) return false;
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    float level = sound != nullptr ? sound->soundVolume : 1.0f;
    s->volume = StepVolume() * level * 0.5f;
    s->PlayOneShot(clip);
    return true;
}

void KitFootsteps::OnUpdate() {
    Vec3 now = GetTransform().Position();
    if (havePosition_) {
        Vec3 d = now - lastPosition_;
        d.y = 0.0f;
        // Teleports (placement at a level's start) are not walked.
        float step = glm::length(d);
        if (step < 2.0f) travelled_ += step;
    }
    lastPosition_ = now;
    havePosition_ = true;
    const KitWalker* w = walker_.Get();
    float stride = w != nullptr && w->crouched ? crouchStride : strideLength;
    if (stride <= 0.0f || travelled_ < stride) return;
    // The excess counts towards the next step: 1.7 m at a 1.6 m stride leaves 0.1 m. The stride is
    // used up even if PlayStep stays silent.
    travelled_ -= stride;
    PlayStep();
}

}  // namespace fc
