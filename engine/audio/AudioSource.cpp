/*
 * Turns a scene object's play requests into calls on the world's AudioSystem, which holds the
 * voices and their timing; the source itself keeps no playback state. The system is looked up on
 * each call, so without one the queries answer false or 0 rather than fail.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc {

AudioSystem* AudioSource::System() {
    AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
    if (system == nullptr && !reportedNoSystem_) {
        // Once per source: a scene without audio set up would otherwise flood the log.
        Log::Error("AudioSource on '" + GetObject().name + "': the world has no AudioSystem; nothing plays");
        reportedNoSystem_ = true;
    }
    return system;
}

void AudioSource::Play() {
    AudioSystem* system = System();
    if (system == nullptr) return;
    if (!IsActiveAndEnabled()) {
        Log::Error("AudioSource on '" + GetObject().name + "' cannot play while disabled or inactive");
        return;
    }
    system->Play(*this, clip, false, 1.0f);
}

// Looks the system up directly, not through System(), so stopping or disabling in a world without
// audio logs nothing.
void AudioSource::Stop() {
    if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->StopAll(*this);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    // An empty clip is a normal game event (a sound type with nothing set up): no line.
    if (!oneShot) return;
    AudioSystem* system = System();
    if (system == nullptr) return;
    if (!IsActiveAndEnabled()) {
        Log::Error("AudioSource on '" + GetObject().name + "' cannot play while disabled or inactive");
        return;
    }
    system->Play(*this, oneShot, true, volumeScale);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
    return system != nullptr && system->IsPlaying(*this);
}

float AudioSource::EffectiveGain(float volumeScale) const {
    AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
    return system != nullptr ? system->GainOf(*this, volumeScale) : 0.0f;
}

// Play() refuses unless IsActiveAndEnabled() holds, so the enabled flag has to be set before this
// hook runs.
void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

// Ends the sounds at once; otherwise they would last until the system's next per-frame pass finds
// the owner disabled.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace fc
