/*
 * Keeps the world's AudioSystem told of which listeners are enabled; in a world without one, both
 * hooks do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace fc {

void AudioListener::OnEnable() {
    if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace fc
