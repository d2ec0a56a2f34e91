/*
 * OnEnable resolves aSource and copies the effects volume into it; DeactivateTimer later reads the
 * clip through the same handle, so the clip must be set before the timer starts.
 */
#include "game/audio/TempAudioTimer.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/Kestrion_SoundController.h"

namespace fc {

void TempAudioTimer::OnEnable() {
    if (!aSource) aSource = GetObject().GetComponent<AudioSource>();
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    AudioSource* source = aSource.Get();
    if (source != nullptr && sound != nullptr) source->volume = sound->soundVolume;
}

Routine TempAudioTimer::DeactivateTimer() {
    AudioSource* source = aSource.Get();
    float seconds = 0.0f;
    // Without a source or a clip the wait stays 0 seconds.
    if (source != nullptr && source->clip) seconds = static_cast<float>(source->clip->LengthSeconds());
    co_await WaitSeconds{seconds};
    if (GameObject* o = obj.Get()) o->SetActive(false);
}

}  // namespace fc
