#pragma once
// An explosive of the kit: a grenade, a bomb or a prop. It detonates when
// damage uses up its hitPoints, or fuseTime seconds after it starts (when a
// fuse is set). The blast reaches every collider on blastMask within radius
// that a line-of-sight ray from the explosive reaches (losMask blocks it),
// with a fall-off damage of explosionDamage x max(0, 1 - distance / radius),
// distance taken to the collider's object:
//   - the first enemy body part (layer kEnemyBodyPartLayer, with a damage
//     receiver) given at least 1 point is damaged; damageDone is then set and
//     never cleared, so one explosive hurts at most one body part in its life;
//   - the player (the KitPlayer above the collider) takes the fall-off damage,
//     once per blast;
//   - other explosives take the fall-off damage (chain explosions);
//   - dynamic bodies are pushed away by explosionForce x (1 - distance / radius).
// Then explosionEffect (debris burst and fading light) is spawned at the
// explosive, explosionSound plays there, and the explosive's object is
// removed (removeOnDetonate).
//
// Designer fields:
//   hitPoints         1 [Limit: > 0]; damage lowers it, detonation at <= 0
//   explosionDamage   fall-off damage at the centre, 200 [Limit: >= 0]
//   radius            metres, 8 [Limit: > 0]
//   blastMask         layers the blast reaches (all)
//   losMask           layers that block the line of sight (all)
//   explosionForce    impulse at the centre, newton-seconds, 20 [Limit: >= 0]
//   fuseTime          seconds from start to detonation, 0 = no fuse [Limit: >= 0]
//   explosionEffect   spawned at the blast, removed after effectLife (optional)
//   effectLife        seconds, 3
//   explosionSound    clip played at the blast (optional)
//   removeOnDetonate  remove the object at the end of the blast's frame, true
//   audioSource       the explosive's own source; takes the effects level on start
// State:
//   damageDone        an enemy body part has been damaged by this explosive

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"

namespace fc {

class AudioSource;
class Collider;
class GameObject;
class RigidBody;

class KitExplosive : public Component {
public:
    float hitPoints = 1.0f;
    float explosionDamage = 200.0f;
    float radius = 8.0f;
    uint32_t blastMask = kAllLayers;
    uint32_t losMask = kAllLayers;
    float explosionForce = 20.0f;
    float fuseTime = 0.0f;
    TemplateRef explosionEffect = nullptr;
    float effectLife = 3.0f;
    AudioClipRef explosionSound;
    bool removeOnDetonate = true;
    Handle<AudioSource> audioSource;
    bool damageDone = false;

    // Lowers hitPoints by `damage` (ignored when not above 0 or once detonated)
    // and detonates when they are used up.
    void ApplyDamage(float damage);
    // Sets the blast off now; a second call does nothing.
    void Detonate();
    bool IsDetonated() const { return detonated_; }
    // The fall-off damage at `distance` metres from the centre.
    float FallOffDamage(float distance) const;

protected:
    void OnStart() override;

private:
    struct Chained {
        Handle<KitExplosive> explosive;
        float damage = 0.0f;
    };

    Routine Fuse();
    bool IsOwn(const GameObject& object) const;
    bool InSight(Vec3 from, const Collider& target, Vec3 to) const;
    void BlastCollider(Collider& c, Vec3 centre);
    // Whether DamageReceiver would act on `o` now (hurt, or chain it).
    bool WouldDamage(GameObject& o) const;
    void DamageReceiver(Collider& c, float damage, Vec3 centre);
    // Whether Push would push `body` now (dynamic, enabled, not pushed yet).
    bool CanPush(RigidBody& body) const;
    void Push(RigidBody& body, Vec3 centre, Vec3 to, float share);
    void ShowEffects(Vec3 centre);

    std::vector<Collider*> colliders_;
    std::vector<Handle<RigidBody>> pushed_;
    std::vector<Chained> chained_;
    bool playerHit_ = false;
    bool detonated_ = false;
};

}  // namespace fc
