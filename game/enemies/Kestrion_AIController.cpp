/*
 * Drives an enemy from spawn to death with coroutines that step small state machines. OnStart
 * caches the components, then starts the soldier loop or the commando loop, which hands over to
 * the soldier loop after landing. Steps change behaviour by writing state, which the next pass
 * reads. Shots, alert checks and the landing probe share the ray and hit members, so a result
 * holds only until the next cast. Hits come in through OnHit, and Die ends the soldier loop by
 * setting life.isDead.
 */
#include "game/enemies/Kestrion_AIController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/Kestrion_WavesPoint.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

namespace {
constexpr float kIdleWait = 1.0f;          // before picking a new position
constexpr float kAfterReloadWait = 2.0f;   // pause in the idle pose after a reload
constexpr float kShootPoseWait = 0.5f;     // shoot pose held before the first shot
constexpr float kShotDamageDelay = 0.3f;   // a shot's damage lands this much later
constexpr float kLandingWait = 0.2f;       // a commando's landing pose
constexpr float kLandingProbe = 0.5f;      // ground within this distance ends the fall
constexpr float kTurnRate = 20.0f;         // aim slerp factor per second of frame time
constexpr float kRagdollLife = 8.0f;       // seconds a ragdoll stays after death
constexpr float kPushAlong = 150.0f;       // death push per unit of force, horizontal
constexpr float kPushUp = 0.7f;            // upward part of the push direction
}  // namespace

namespace {
std::vector<Kestrion_AIController*>& SoldierList() {
    static std::vector<Kestrion_AIController*> list;
    return list;
}
}  // namespace

// Room for a busy fight is taken with the first soldier, so the soldiers
// that come later do not grow the list in the middle of play.
Kestrion_AIController::Kestrion_AIController() {
    std::vector<Kestrion_AIController*>& list = SoldierList();
    if (list.capacity() == 0) list.reserve(256);
    list.push_back(this);
}

Kestrion_AIController::~Kestrion_AIController() {
    std::vector<Kestrion_AIController*>& list = SoldierList();
    auto it = std::find(list.begin(), list.end(), this);
    // erase keeps the creation order that Registry promises. It also shifts the later elements, so
    // a loop over Registry() must not destroy soldiers as it goes.
    if (it != list.end()) list.erase(it);
}

const std::vector<Kestrion_AIController*>& Kestrion_AIController::Registry() { return SoldierList(); }

void Kestrion_AIController::OnStart() {
    Initial();
    switch (enemyType) {
        case Type::Commando: CommandoType(); break;
        case Type::Soldier: SoldierType(); break;
        case Type::SkyDiver: break;  // never acts; only takes hits
    }
}

void Kestrion_AIController::Initial() {
    GameObject& self = GetObject();
    agent = self.GetComponent<NavAgent>();
    anim = self.GetComponent<Animator>();
    audioSource = self.GetComponent<AudioSource>();
    if (NavAgent* a = agent.Get()) agentStoppingDistance = a->stoppingDistance;
    if (GameObject* muzzle = spawnPoint.Get(); muzzle != nullptr && muzzle->transform.ChildCount() > 0) {
        bulletTracer = muzzle->transform.Child(0).Owner();
    }
    AudioSource* source = audioSource.Get();
    Kestrion_SoundController* sounds = Kestrion_SoundController::Instance();
    if (source != nullptr && sounds != nullptr) source->volume = sounds->soundVolume;
}

void Kestrion_AIController::SoldierType() {
    // NONE is tested just once, here: a soldier that starts as NONE gets no loop, and changing
    // state later does not start one.
    if (state != State::NONE) StartRoutine(FSM());
}

void Kestrion_AIController::CommandoType() { StartRoutine(Commando()); }

// One pass per loop turn; the waits of a step hold back every later step.
// A state change made in a step is acted on in the next pass.
Routine Kestrion_AIController::FSM() {
    while (!life.isDead) {
        switch (state) {
            case State::IDLE:
                co_await WaitSeconds{kIdleWait};
                // The soldier can die during the wait; without this check a dead one would take a
                // new position after Die had released its old one.
                if (life.isDead) co_return;
                TakeCoverPoint();
                break;
            case State::RUN: RunStep(); break;
            case State::FIRE: FireStep(); break;
            case State::RELOAD:
                // Arrival at a position also leads here, so a soldier goes through the reload
                // before firing from it. With the defaults the step takes 0 + 2 + 0.5 = 2.5 s;
                // FIRE is set before the last wait but acted on only after it.
                ReloadAnimation();
                co_await WaitSeconds{reloadTime};
                IdleAnimation();
                co_await WaitSeconds{kAfterReloadWait};
                ShootAnimation();
                state = State::FIRE;
                co_await WaitSeconds{kShootPoseWait};
                break;
            case State::NONE: break;
        }
        co_await NextFrame{};
    }
}

// Gives null if any link from game controller to level to wave is missing. It is looked up on each
// call, so a soldier that outlives a wave change deals with the wave that is current then.
WavesManager* Kestrion_AIController::CurrentWaveManager() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return nullptr;
    LevelHandler* level = gc->currentLevel.Get();
    return level != nullptr ? level->currentWaveManager.Get() : nullptr;
}

// With no free position the soldier holds nothing and stays IDLE, so the
// next pass waits a second and asks again.
void Kestrion_AIController::TakeCoverPoint() {
    NavAgent* a = agent.Get();
    if (a != nullptr) {
        a->SetEnabled(true);
        a->isStopped = false;
    }
    ReleaseCoverPoint();
    WavesManager* waves = CurrentWaveManager();
    Kestrion_WavesPoint* point = waves != nullptr ? waves->GetEnemyCoverPoint() : nullptr;
    // Stored even when null: a stale handle would let a later ReleaseCoverPoint clear isUsed on a
    // position that another soldier may hold by then.
    coverPoint = point;
    if (point == nullptr) return;
    if (a != nullptr && a->IsActiveAndEnabled()) a->SetDestination(point->GetTransform().Position());
    RunAnimation();
    state = State::RUN;
}

void Kestrion_AIController::RunStep() {
    NavAgent* a = agent.Get();
    if (a == nullptr || !a->Enabled() || !a->HasPath()) return;
    NavPathStatus status = a->PathStatus();
    if (status == NavPathStatus::Complete) {
        // Arrival counts inside the sum of both margins: an agent stopping distance of 0.5 m plus
        // the default 1 m ends the run closer than 1.5 m.
        if (a->RemainingDistance() < agentStoppingDistance + stoppingDistance) {
            a->isStopped = true;
            state = State::RELOAD;
        }
        return;
    }
    state = State::IDLE;  // partial or invalid: pick another position
}

void Kestrion_AIController::FireStep() {
    GameController* gc = GameController::Instance();
    KitPlayer* player = gc != nullptr ? gc->fpsPlayer.Get() : nullptr;
    if (player == nullptr) return;
    Vec3 toPlayer = player->GetTransform().Position() - GetTransform().Position();
    if (glm::length(toPlayer) < bulletRange) Fire();
}

bool Kestrion_AIController::CastAgainst(Vec3 origin, Vec3 dir, float length, uint32_t mask) {
    ray = {origin, dir};
    // Cleared first, so a missing physics world cannot leave the previous hit standing. A true
    // result means that hit holds a value with a live collider, so callers may read it without a
    // check.
    hit.reset();
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) hit = physics->Raycast(origin, dir, length, mask);
    return hit.has_value() && hit->collider.Get() != nullptr;
}

void Kestrion_AIController::Fire() {
    GameObject* muzzle = spawnPoint.Get();
    const float now = static_cast<float>(GetTime().gameTime);
    if (muzzle != nullptr && now > fireRatevalue) {
        // A ray that meets nothing is no shot: no ammunition is spent and fireRatevalue stays as
        // it is, so the ray is cast again on the next call.
        if (CastAgainst(muzzle->transform.Position(), muzzle->transform.Forward(), bulletRange, hitLayerMask)) {
            ShootAnimation();
            AudioSource* source = audioSource.Get();
            if (fireSound && source != nullptr) source->PlayOneShot(fireSound);
            hitCollider = hit->collider;
            FireBullet();
            currentAmmo += 1;
            fireRatevalue = now + fireRate;
        }
        // With 3 shots per clip and 3 clips, the third shot makes currentClip 1, and 1 < 3 leads
        // to RELOAD; the ninth makes it 3, so the soldier goes to IDLE and from there to a new
        // position.
        if (currentAmmo >= ammoSize) {
            isAlert = false;
            currentClip += 1;
            currentAmmo = 0;
            state = currentClip < clipSize ? State::RELOAD : State::IDLE;
        }
    }
    GameController* gc = GameController::Instance();
    // Aiming comes after the shot, so a shot uses the muzzle direction left by an earlier call. It
    // also runs during the cooldown, which keeps the soldier turning to the player between shots.
    if (gc != nullptr) LookAtTarget(gc->playerHead);
}

void Kestrion_AIController::FireBullet() { StartRoutine(MuzzleFlash()); }

// The damage goes to whatever the most recent shot hit when the wait ends.
Routine Kestrion_AIController::MuzzleFlash() {
    if (GameObject* flash = muzzleFlash.Get()) flash->SetActive(true);
    if (GameObject* tracer = bulletTracer.Get()) tracer->SetActive(true);
    co_await WaitSeconds{kShotDamageDelay};
    // Read through the handle after the wait, since the collider may be gone by then. KitPlayer
    // must sit on the collider's own object; parents are not searched.
    Collider* target = hitCollider.Get();
    if (target != nullptr && target->GetObject().tag == "Player") {
        if (KitPlayer* player = target->GetObject().GetComponent<KitPlayer>()) {
            player->ApplyDamage(damage, Handle<GameObject>(), false);
        }
    }
    if (GameObject* flash = muzzleFlash.Get()) flash->SetActive(false);
    if (GameObject* tracer = bulletTracer.Get()) tracer->SetActive(false);
}

void Kestrion_AIController::LookAtTarget(Handle<GameObject> target) {
    GameObject* t = target.Get();
    if (t == nullptr) return;
    Transform& self = GetTransform();
    const Vec3 targetPos = t->transform.Position();
    const Vec3 to = targetPos - self.Position();
    const float distance = glm::length(to);
    // lookRotation is a unit direction, and direction is the rotation built from it. The test
    // avoids a division by zero when the target is at the soldier's own position.
    lookRotation = distance > 1e-5f ? to / distance : Vec3(0.0f);
    direction = LookRotation(lookRotation, kUp);
    if (GameObject* muzzle = spawnPoint.Get()) muzzle->transform.LookAt(targetPos);
    // The factor is a share of the remaining turn: at 0.016 s per frame it is 0.32, so the body
    // eases round while the muzzle points at the target at once. It reaches 1 at 0.05 s per frame.
    self.SetRotation(Slerp(self.Rotation(), direction, GetTime().frameTime * kTurnRate));
}

void Kestrion_AIController::RayCastAlert() {
    GameObject* origin = alertRayPoint.Get();
    GameController* gc = GameController::Instance();
    GameObject* head = gc != nullptr ? gc->playerHead.Get() : nullptr;
    if (origin != nullptr && head != nullptr) origin->transform.LookAt(head->transform.Position());
    if (origin == nullptr) return;
    if (CastAgainst(origin->transform.Position(), origin->transform.Forward(), bulletRange, kAllLayers) &&
        hit->gameObject.Get() != nullptr && hit->gameObject->tag == "Player") {
        isAlert = true;
    }
}

void Kestrion_AIController::OnHit(float dmg, BodyParts hitPart) {
    if (hitPart == BodyParts::Head) {
        // Taking off the full health kills whenever currentHealth is no greater than health: 100 -
        // 100 = 0, and 0 already counts as dead.
        life.currentHealth -= life.health;
        GameController* gc = GameController::Instance();
        if (LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr) level->headShotKilled += 1;
    } else {
        life.currentHealth -= dmg;
    }
    isAlert = true;
    HitAnimation();
    // More hits may land before the object is gone; isDead keeps them from running Die again,
    // which would add another ragdoll and report another kill.
    if (life.currentHealth <= 0.0f && !life.isDead) Die();
}

void Kestrion_AIController::Die() {
    life.isDead = true;
    if (AudioSource* source = audioSource.Get()) source->clip = life.deadSound;
    World& world = GetWorld();
    Transform& self = GetTransform();
    if (life.ragdoll != nullptr) {
        GameObject& body = world.Instantiate(*life.ragdoll, self.Position(), self.Rotation());
        PushRagdoll(body);
        world.Destroy(body, kRagdollLife);
    }
    // A dead soldier does not reach TakeCoverPoint again, so without this call its position would
    // stay marked as used.
    ReleaseCoverPoint();
    if (Kestrion_SoundController* sounds = Kestrion_SoundController::Instance()) {
        sounds->PlaySound(SoundType::RandomFire);
    }
    if (WavesManager* waves = CurrentWaveManager()) waves->OnEnemyDead();
    world.Destroy(GetObject());
}

// The push follows the player's view, lifted: (f.x, 0.7, f.z) * 150 * force.
void Kestrion_AIController::PushRagdoll(GameObject& ragdoll) {
    GameController* gc = GameController::Instance();
    GameObject* head = gc != nullptr ? gc->playerHead.Get() : nullptr;
    std::vector<RigidBody*> bodies;
    ragdoll.GetComponentsInChildren(bodies, true);
    for (RigidBody* body : bodies) {
        const Vec3 f = head != nullptr ? head->transform.Forward() : kForward;
        forceDirection = Vec3(f.x, kPushUp, f.z);
        // Each rigid body gets the whole push, so a ragdoll with more bodies gets more in total.
        // With force 5 and a view along (0, 0, 1) that is (0, 0.7, 1) * 750 = (0, 525, 750).
        body->AddForce(forceDirection * kPushAlong * life.force, ForceMode::Force);
    }
}

void Kestrion_AIController::ReleaseCoverPoint() {
    if (Kestrion_WavesPoint* point = coverPoint.Get()) point->isUsed = false;
}

void Kestrion_AIController::RunAnimation() {
    Animator* a = anim.Get();
    // The flag doubles as a guard against setting the same pose again. The run, shoot and reload
    // methods each clear the other two flags, so a new pose flag has to be added to all of them.
    if (a == nullptr || a->GetBool(_run)) return;
    a->SetBool(_run, true);
    a->SetBool(_shoot, false);
    a->SetBool(_reload, false);
}

void Kestrion_AIController::ShootAnimation() {
    Animator* a = anim.Get();
    if (a == nullptr || a->GetBool(_shoot)) return;
    a->SetBool(_run, false);
    a->SetBool(_shoot, true);
    a->SetBool(_reload, false);
}

void Kestrion_AIController::ReloadAnimation() {
    Animator* a = anim.Get();
    if (a == nullptr || a->GetBool(_reload)) return;
    a->SetBool(_run, false);
    a->SetBool(_shoot, false);
    a->SetBool(_reload, true);
}

// Leaves Shoot and Reload alone: the reload pose stays until the shoot pose.
void Kestrion_AIController::IdleAnimation() {
    Animator* a = anim.Get();
    if (a != nullptr && a->GetBool(_run)) a->SetBool(_run, false);
}

void Kestrion_AIController::HitAnimation() {
    if (Animator* a = anim.Get()) a->SetTrigger(_hit);
}

void Kestrion_AIController::OnGroundAnimation(bool isTrue) {
    if (Animator* a = anim.Get()) a->SetBool(_ground, isTrue);
}

void Kestrion_AIController::SetType(int index) {
    if (Animator* a = anim.Get()) a->SetFloat(_type, static_cast<float>(index));
}

// One step per frame until the commando has landed and become a soldier.
Routine Kestrion_AIController::Commando() {
    while (commandoState != CommandoState::End) {
        switch (commandoState) {
            case CommandoState::Start: CommandoStart(); break;
            case CommandoState::Fall: FallStep(); break;
            case CommandoState::Land:
                OnGroundAnimation(true);
                if (NavAgent* a = agent.Get()) a->SetEnabled(true);
                co_await WaitSeconds{kLandingWait};
                CommandoLanded();
                break;
            case CommandoState::End: break;
        }
        co_await NextFrame{};
    }
}

void Kestrion_AIController::CommandoStart() {
    // The agent stays off during the fall, because FallStep writes the position itself and the two
    // would work against each other.
    if (NavAgent* a = agent.Get()) a->SetEnabled(false);
    if (Animator* a = anim.Get()) a->SetLayerWeight(kFallingLayer, 1.0f);
    OnGroundAnimation(false);
    SetType(static_cast<int>(enemyType));
    commandoState = CommandoState::Fall;
}

// Moved directly, not by physics: only the short ground probe stops the fall.
void Kestrion_AIController::FallStep() {
    Transform& self = GetTransform();
    const Vec3 down = -self.Up();
    // At 3 m/s and 0.016 s per frame this moves 0.048 m. The probe below starts from the new
    // position, and a step stays shorter than its 0.5 m until a frame takes about 0.167 s.
    self.SetPosition(self.Position() + down * (fallingSpeed * GetTime().frameTime));
    // The level's own ground only: a bomb or a fallen soldier below would
    // leave the commando standing in the air.
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    ray = {self.Position(), down};
    hit = physics != nullptr ? physics->RaycastStatic(ray.origin, down, kLandingProbe, hitMask)
                             : std::nullopt;
    if (hit) commandoState = CommandoState::Land;
}

void Kestrion_AIController::CommandoLanded() {
    if (Animator* a = anim.Get()) a->SetLayerWeight(kFallingLayer, 0.0f);
    enemyType = Type::Soldier;
    SetType(0);
    // Starts the soldier loop as a second routine, unless state is NONE, in which case the landed
    // soldier just stands. Setting End afterwards lets the commando loop finish, so the two do not
    // go on side by side.
    SoldierType();
    commandoState = CommandoState::End;
}

}  // namespace fc
