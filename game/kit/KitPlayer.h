#pragma once
// The kit's player: health, damage and death, bullet time, the links to its
// camera control, walker and weapons, and the audio sources it owns.
//
// Designer fields:
//   hitPoints        health, 100; the player dies when damage brings it below 1
//   maximumHitPoints 100
//   audioSources     the player's own sources; each takes the effects level on start
//   voiceSource      plays the death sound (default: first of audioSources)
//   deathSound, drownSound   clips; drownSound is used while `drowning` is set
//   bulletTimeScale  time scale while bullet time is on, 0.5 [Limit: 0 < s <= 1]

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class AudioSource;
class InputControl;
class KitCameraControl;
class KitWalker;
class KitWeaponInventory;

class KitPlayer : public Component {
public:
    bool restarting = false;  // input is ignored while set
    Handle<KitCameraControl> CameraControlComponent;
    Handle<KitWalker> FPSWalkerComponent;
    Handle<KitWeaponInventory> PlayerWeaponsComponent;
    Handle<InputControl> InputComponent;  // on the same object; found on first need
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    std::vector<Handle<AudioSource>> audioSources;
    Handle<AudioSource> voiceSource;
    AudioClipRef deathSound;
    AudioClipRef drownSound;
    bool drowning = false;
    float bulletTimeScale = 0.5f;

    // Lowers hitPoints by `damage` (ignored when not above 0). The death
    // handler runs once, when they first fall below 1; later damage is ignored.
    void ApplyDamage(float damage, Handle<GameObject> attacker, bool isMeleeAttack);
    bool IsDead() const { return dead_; }

    // Bullet time: the world runs at bulletTimeScale while it is on.
    void SetBulletTime(bool on);
    bool BulletTimeActive() const { return bulletTime_; }

    // The input component, found on this object when not yet known.
    InputControl* Input();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Die();
    void PlayDeathSound();
    void StopWalker();

    bool dead_ = false;
    bool bulletTime_ = false;
    bool lastBulletTimePress_ = false;
};

}  // namespace fc
