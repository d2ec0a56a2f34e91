/*
 * Keeps a fixed set of sound objects and plays one-off clips through them at world positions.
 * PlayClipAt finds the scene's pool, and PlayClip takes an object from Spawn, sets up its source
 * and starts the timer routine. An object's active flag is the mark of whether it is in use, so
 * Spawn needs no separate list of free ones.
 */
#include "game/kit/KitPositionalSound.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/audio/TempAudioTimer.h"

namespace fc {

void KitPositionalSound::OnCreate() {
    instance.Set(this);
    MakePool();
}

void KitPositionalSound::OnDestroy() {
    // Being scene roots, the pooled objects are not children of this one and have to be destroyed
    // by hand; those already gone are skipped.
    for (const Handle<GameObject>& h : pool_) {
        if (GameObject* o = h.Get()) GetWorld().Destroy(*o);
    }
    pool_.clear();
}

void KitPositionalSound::MakePool() {
    // Pooled objects are scene roots: a sound stays where it was played.
    World& world = GetWorld();
    for (int i = 0; i < poolSize; ++i) {
        GameObject& o = world.CreateObject("PooledSound" + std::to_string(i));
        AudioSource& s = o.AddComponent<AudioSource>();
        s.spatialBlend = 1.0f;
        o.AddComponent<TempAudioTimer>().aSource = s;
        o.SetActive(false);
        pool_.emplace_back(o);
    }
}

// Free objects go first, in pool order; a playing one is cut off only when none is free. The
// result is null for an empty pool or when the object picked for reuse no longer exists.
GameObject* KitPositionalSound::Spawn(Vec3 position) {
    GameObject* chosen = nullptr;
    for (const Handle<GameObject>& h : pool_) {
        GameObject* o = h.Get();
        if (o != nullptr && !o->ActiveSelf()) {
            chosen = o;
            break;
        }
    }
    if (chosen == nullptr && !pool_.empty()) {
        // The counter only grows and the remainder wraps it: with 12 objects, a count of 13 picks
        // slot 1.
        chosen = pool_[nextReuse_ % pool_.size()].Get();
        nextReuse_ += 1;
        // Switching it off ends its running timer; it starts anew below.
        if (chosen != nullptr) chosen->SetActive(false);
    }
    if (chosen == nullptr) return nullptr;
    chosen->transform.SetPositionAndRotation(position, IdentityRotation());
    chosen->SetActive(true);
    return chosen;
}

AudioSource* KitPositionalSound::PlayClip(const AudioClipRef& clip, Vec3 position, float /*volume*/,
                                          float /*blend*/, float pitch, float minDistance,
                                          float maxDistance) {
    if (!clip) return nullptr;
    GameObject* o = Spawn(position);
    TempAudioTimer* timer = o != nullptr ? o->GetComponent<TempAudioTimer>() : nullptr;
    AudioSource* source = timer != nullptr ? timer->aSource.Get() : nullptr;
    if (source == nullptr) return nullptr;
    source->clip = clip;
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    source->volume = sound != nullptr ? sound->soundVolume : 1.0f;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->pitch = pitch;
    source->Play();
    // The routine runs on the pooled object's timer, not on this component, so that Spawn can end
    // it by switching that object off.
    timer->StartRoutine(timer->DeactivateTimer());
    return source;
}

AudioSource* KitPositionalSound::PlayClipAt(const AudioClipRef& clip, Vec3 position, float volume,
                                            float blend, float pitch, float minDistance,
                                            float maxDistance) {
    KitPositionalSound* pool = Instance();
    if (pool == nullptr) return nullptr;
    return pool->PlayClip(clip, position, volume, blend, pitch, minDistance, maxDistance);
}

}  // namespace fc
