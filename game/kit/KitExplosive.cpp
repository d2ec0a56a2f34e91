#include "game/kit/KitExplosive.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPositionalSound.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {
constexpr size_t kScratchSize = 64;  // colliders, bodies and chained explosives of one blast without allocating
}  // namespace

void KitExplosive::OnStart() {
    colliders_.reserve(kScratchSize);
    pushed_.reserve(kScratchSize);
    chained_.reserve(kScratchSize);
    if (AudioSource* s = audioSource.Get()) {
        Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
        if (sound != nullptr) s->volume = sound->soundVolume;
    }
    if (fuseTime > 0.0f) StartRoutine(Fuse());
}

Routine KitExplosive::Fuse() {
    co_await WaitSeconds{fuseTime};
    Detonate();
}

void KitExplosive::ApplyDamage(float damage) {
    if (detonated_ || !(damage > 0.0f)) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Detonate();
}

float KitExplosive::FallOffDamage(float distance) const {
    if (!(radius > 0.0f)) return 0.0f;
    return explosionDamage * std::max(0.0f, 1.0f - distance / radius);
}

void KitExplosive::Detonate() {
    if (detonated_) return;
    // Set first: a chain explosion may reach back to this one.
    detonated_ = true;
    Vec3 centre = GetTransform().Position();
    colliders_.clear();
    pushed_.clear();
    chained_.clear();
    playerHit_ = false;
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld()); physics != nullptr && radius > 0.0f) {
        physics->OverlapSphere(centre, radius, blastMask, colliders_);
        for (Collider* c : colliders_) BlastCollider(*c, centre);
    }
    ShowEffects(centre);
    if (removeOnDetonate) GetWorld().Destroy(GetObject());
    // Chained explosives go off last, after this blast has been dealt out whole.
    for (const Chained& link : chained_) {
        if (KitExplosive* other = link.explosive.Get()) other->ApplyDamage(link.damage);
    }
}

bool KitExplosive::IsOwn(const GameObject& object) const {
    return &object == &GetObject() || object.transform.IsChildOf(GetTransform());
}

bool KitExplosive::InSight(Vec3 from, const Collider& target, Vec3 to) const {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    Vec3 path = to - from;
    float length = glm::length(path);
    if (physics == nullptr || length < 1e-4f) return true;
    // The closest hit decides: the target itself, or cover in front of it. A ray
    // leaves the explosive's own shape without hitting it.
    std::optional<RaycastHit> first = physics->Raycast(from, path / length, length, losMask);
    if (!first) return true;  // nothing in between (the ray began inside the target)
    const GameObject* o = first->gameObject.Get();
    if (o == nullptr || IsOwn(*o)) return true;
    return first->collider.Get() == &target || o == &target.GetObject();
}

// The line of sight is the costly part of a blast (a ray through the crowd per
// collider), so it is cast only for a collider the blast would act on: in a
// squad every body part after the first one hurt is reached for nothing.
void KitExplosive::BlastCollider(Collider& c, Vec3 centre) {
    GameObject& o = c.GetObject();
    if (IsOwn(o)) return;
    Vec3 to = o.transform.Position();
    float distance = glm::length(to - centre);
    float damage = FallOffDamage(distance);
    if (!(damage > 0.0f)) return;
    RigidBody* body = o.GetComponent<RigidBody>();
    const bool hurts = damage >= 1.0f && WouldDamage(o);
    const bool pushes = body != nullptr && CanPush(*body);
    if (!(hurts || pushes) || !InSight(centre, c, to)) return;
    if (hurts) DamageReceiver(c, damage, centre);
    // Looked up again: the damage may have changed the object (a death).
    if (RigidBody* pushed = o.GetComponent<RigidBody>())
        Push(*pushed, centre, to, damage / explosionDamage);
}

// Mirrors DamageReceiver's tests without acting on them.
bool KitExplosive::WouldDamage(GameObject& o) const {
    if (o.Layer() == kEnemyBodyPartLayer && !damageDone &&
        o.GetComponent<Kestrion_DamageManager>() != nullptr) {
        return true;
    }
    if (!playerHit_ && o.GetComponentInParent<KitPlayer>() != nullptr) return true;
    const KitExplosive* other = o.GetComponent<KitExplosive>();
    return other != nullptr && other != this && !other->IsDetonated();
}

void KitExplosive::DamageReceiver(Collider& c, float damage, Vec3 centre) {
    GameObject& o = c.GetObject();
    if (o.Layer() == kEnemyBodyPartLayer && !damageDone) {
        if (auto* receiver = o.GetComponent<Kestrion_DamageManager>()) {
            damageDone = true;
            receiver->ApplyDamage(damage, Vec3(0.0f), centre, GetObject(), false, true);
        }
    }
    // The player's body is several colliders; one blast hurts the player once.
    if (KitPlayer* player = playerHit_ ? nullptr : o.GetComponentInParent<KitPlayer>()) {
        playerHit_ = true;
        player->ApplyDamage(damage, GetObject(), false);
    }
    if (auto* other = o.GetComponent<KitExplosive>(); other != nullptr && other != this && !other->IsDetonated()) {
        chained_.push_back({Handle<KitExplosive>(other), damage});
    }
}

bool KitExplosive::CanPush(RigidBody& body) const {
    if (body.isKinematic || !body.IsActiveAndEnabled() || !(explosionForce > 0.0f)) return false;
    return std::find(pushed_.begin(), pushed_.end(), Handle<RigidBody>(body)) == pushed_.end();
}

void KitExplosive::Push(RigidBody& body, Vec3 centre, Vec3 to, float share) {
    if (!CanPush(body)) return;
    pushed_.emplace_back(body);
    Vec3 away = to - centre;
    float length = glm::length(away);
    Vec3 dir = length > 1e-4f ? away / length : kUp;
    body.AddForce(dir * (explosionForce * share), ForceMode::Impulse);
}

void KitExplosive::ShowEffects(Vec3 centre) {
    World& world = GetWorld();
    if (explosionEffect != nullptr) {
        world.Destroy(world.Instantiate(*explosionEffect, centre, IdentityRotation()), effectLife);
    }
    // Full level within 15 m: a grenade lands that far off and is still loud there.
    if (explosionSound) KitPositionalSound::PlayClipAt(explosionSound, centre, 1.0f, 1.0f, 1.0f, 15.0f, 300.0f);
}

}  // namespace fc
