/*
 * Flies one sortie per Attack() call as a routine that takes currentState from None through
 * RunWay, Fly, Attack and Land back to None, one pass per frame. Jets and helicopters share
 * take-off, the movement helpers and parking, and differ in the passes between. SetTarget fixes
 * the approach point and heading at launch, while later passes go on reading speed, attack point
 * and end point from the shared record. Arrival is an exact position comparison, which works
 * because MoveToward sets the goal itself on its last step.
 */
#include "game/air/AircraftController.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/air/AircraftCR.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_AIController.h"

namespace fc {

// The volume is copied once here; without a sound controller the source keeps the volume it
// already has.
void AircraftController::OnStart() {
    audioSource = GetObject().GetComponent<AudioSource>();
    AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    // Aircraft engines sit in the music mix, not the effects mix.
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        source->volume = sound->musicVolume;
    }
}

// SetTarget has to come before the routine, since the Fly stage steers by targetPosition and
// targetRotation. A weapon of None or ROCKET starts no routine.
void AircraftController::Attack() {
    if (!myData) return;
    aircraftWeapon = myData->weapon;
    SetTarget();
    if (aircraftWeapon == AircraftWeapons::Soldiers) {
        (void)StartRoutine(SoldierController());
    } else if (aircraftWeapon == AircraftWeapons::BOMBER) {
        (void)StartRoutine(BomberController());
    }
}

// With the launch point at (0, 20, 0) and the attack point at (30, 0, 40) the target becomes (30,
// 20, 40). If either point is empty, the earlier target and heading stay.
void AircraftController::SetTarget() {
    GameObject* from = myData ? myData->CurrentAirbase.Get() : nullptr;
    GameObject* to = myData ? myData->AttackObj.Get() : nullptr;
    if (from == nullptr || to == nullptr) return;
    const Vec3 a = from->transform.Position();
    const Vec3 b = to->transform.Position();
    targetPosition = Vec3(b.x, a.y, b.z);
    // The heading uses the full difference, height included, so the nose tips toward a lower
    // attack point. Coinciding points give no direction to normalize, so the present rotation is
    // kept.
    const Vec3 d = b - a;
    const float len = glm::length(d);
    targetRotation = len > 0.0f ? LookRotation(d / len, kUp) : GetTransform().Rotation();
}

bool AircraftController::RayCastHit() {
    ray.origin = GetTransform().Position();
    // The probe follows the aircraft's own down axis, so a tilted helicopter looks down at a
    // slant.
    ray.direction = -GetTransform().Up();
    // Cleared first, so an earlier hit can't pass for ground when this probe finds nothing or
    // there is no physics system.
    hit.reset();
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (physics == nullptr) return false;
    // Anything with a rigid body moves (a bomb released over the same point,
    // soldiers, debris): settling on it would leave the helicopter hanging in
    // the air and the commandos falling from there.
    hit = physics->RaycastStatic(ray.origin, ray.direction, hitDistance, hitMask);
    return hit.has_value();
}

void AircraftController::WingsRotation() {
    const float dt = GetTime().frameTime;
    for (Wings& w : wing) {
        GameObject* part = w.wingTransform.Get();
        if (part == nullptr) continue;
        Transform& t = part->transform;
        t.SetLocalRotation(t.LocalRotation() * EulerRotation(w.rotation * dt));
    }
}

// Both routines run one stage per pass and wait a frame between passes, so
// a stage change takes effect in the next pass.
Routine AircraftController::BomberController() {
    // The first pass already moves currentState from None to RunWay, so finding None after a pass
    // means that the sortie is over.
    do {
        BomberPass();
        if (currentState == HeliState::None) co_return;
        co_await NextFrame{};
    } while (currentState != HeliState::None);
}

Routine AircraftController::SoldierController() {
    do {
        SoldierPass();
        if (currentState == HeliState::None) co_return;
        co_await NextFrame{};
    } while (currentState != HeliState::None);
}

// The first two steps of every sortie: leave the parking spot, then appear
// at the launch point and fly.
void AircraftController::TakeOff() {
    // The first call changes only the stage and the second sets the position, so movement begins
    // in the third pass. With an empty CurrentAirbase the flight starts from where the aircraft
    // stands.
    if (currentState == HeliState::None) {
        currentState = HeliState::RunWay;
        return;
    }
    if (GameObject* start = myData->CurrentAirbase.Get()) {
        GetTransform().SetPosition(start->transform.Position());
    }
    currentState = HeliState::Fly;
}

void AircraftController::BomberPass() {
    if (!myData) {
        currentState = HeliState::None;
        return;
    }
    const float s = myData->Speed;
    const float dt = GetTime().frameTime;
    switch (currentState) {
        case HeliState::None:
        case HeliState::RunWay:
            TakeOff();
            break;
        case HeliState::Fly:
            WingsRotation();
            MoveAtSpeed(targetPosition, s);
            TurnToward(targetRotation, dt * s * 0.5f);
            if (GetTransform().Position() == targetPosition) currentState = HeliState::Attack;
            break;
        case HeliState::Attack:
            // The stage changes in the same pass, which keeps it to one bomb. ReleaseBomb also
            // sets the landRotation that Land turns toward.
            ReleaseBomb();
            currentState = HeliState::Land;
            break;
        case HeliState::Land: {
            // Looked up anew in each pass, so refilling the shared record redirects a jet already
            // on its way out. Without an end point it parks on the spot.
            GameObject* end = myData->NextAirbase.Get();
            if (end == nullptr) {
                Park();
                break;
            }
            const Vec3 goal = end->transform.Position();
            WingsRotation();
            MoveAtSpeed(goal, s);
            TurnToward(landRotation, dt);
            if (GetTransform().Position() == goal) Park();
            break;
        }
    }
}

void AircraftController::ReleaseBomb() {
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlaySound(SoundType::RocketFire);
    }
    if (myData->Bomb != nullptr) {
        GameObject* drop = bombDropPoint.Get();
        const Vec3 at = drop != nullptr ? drop->transform.Position() : GetTransform().Position();
        const Quat turn = drop != nullptr ? drop->transform.LocalRotation() : IdentityRotation();
        GameObject& bomb = GetWorld().Instantiate(*myData->Bomb, at, turn);
        if (RigidBody* body = bomb.GetComponent<RigidBody>()) {
            // VelocityChange ignores mass, so a bomb of any weight gains 15 units per second along
            // its forward axis.
            body->AddForce(bomb.transform.Forward() * 15.0f, ForceMode::VelocityChange);
        }
    }
    // Taken once from the release position and then kept for the whole flight out. It is set even
    // when the record holds no bomb.
    if (GameObject* end = myData->NextAirbase.Get()) {
        landRotation = LookRotation(end->transform.Position() - GetTransform().Position(), kUp);
    }
}

void AircraftController::SoldierPass() {
    if (!myData) {
        currentState = HeliState::None;
        return;
    }
    switch (currentState) {
        case HeliState::None:
        case HeliState::RunWay:
            TakeOff();
            break;
        case HeliState::Fly:
            HeliFly();
            break;
        case HeliState::Attack:
            HeliAttack();
            break;
        case HeliState::Land:
            HeliLand();
            break;
    }
}

void AircraftController::HeliFly() {
    const float dt = GetTime().frameTime;
    const float s = myData->Speed;
    WingsRotation();
    const float d = glm::length(targetPosition - GetTransform().Position());
    // Far out the helicopter closes a fixed share of the remaining way each
    // frame; within 6 units it flies the rest straight at half speed.
    const float t = d > 6.0f ? std::min(1.0f, 2.0f * dt) : (d > 0.0f ? dt * s * 0.5f / d : 1.0f);
    // At 0.02 s per frame and 50 units to go the share is 0.04, a step of 2 units, whatever the
    // Speed. At 5 units to go and Speed 20 the step is 0.02 * 20 * 0.5 = 0.2 units.
    MoveToward(targetPosition, t);
    TurnToward(targetRotation, dt * s * 0.5f);
    if (GetTransform().Position() == targetPosition) {
        // The wait for the first soldier runs from arrival here, not from finding ground, so a
        // long descent uses it up. The next two lines restart the no-ground timing for this
        // sortie.
        currentWaitTime = Now() + waitTime;
        descentStart_ = Now();
        lostReported_ = false;
        currentState = HeliState::Attack;
    }
}

void AircraftController::HeliAttack() {
    const float dt = GetTime().frameTime;
    const float s = myData->Speed;
    WingsRotation();
    // The length is tested before the step, so the rope can end slightly past scaleLimit: 3.95
    // still grows to 4.05.
    if (RopeLength() < scaleLimit) SetRopeLength(RopeLength() + ropeDropPickSpeed);
    // isHit latches: later passes skip both probe and descent, and hit keeps the ground point that
    // LogDrop measures from.
    if (!isHit) {
        isHit = RayCastHit();
        if (GameObject* point = myData->AttackObj.Get()) {
            // Descends at a tenth of Speed, 2 units per second for a Speed of 20, and goes no
            // further than the attack point itself.
            MoveAtSpeed(point->transform.Position(), s / 10.0f);
            TurnToward(point->transform.Rotation(), dt * s / 20.0f);
        }
        CheckNoGround();
        return;
    }
    // Found ground after the soldiers were written off: they are counted
    // already, so none drops and the helicopter leaves.
    if (lostReported_) isDone = true;
    const float now = Now();
    if (!(now > currentWaitTime || isDone)) return;
    if (isDone) {
        // Waits out the pause begun by the last drop. With waitTime 2, three soldiers, arrival at
        // 10 s and ground found before 12 s, drops come just after 12, 14 and 16 s and the
        // helicopter leaves just after 18 s.
        if (now <= currentWaitTime) return;
        // The same component flies later sorties. A leftover isHit would skip the next descent,
        // and a leftover count would shorten the next drop.
        currentSoldier = 0;
        isDone = false;
        isHit = false;
        if (GameObject* end = myData->NextAirbase.Get()) {
            landRotation = LookRotation(end->transform.Position() - GetTransform().Position(), kUp);
        }
        currentState = HeliState::Land;
        return;
    }
    DropOneSoldier();
}

void AircraftController::DropOneSoldier() {
    if (TemplateRef t = myData->soldierTemplate) {
        GameObject* rope = commandoRope.Get();
        const Vec3 at = rope != nullptr ? rope->transform.Position() : GetTransform().Position();
        const Quat turn = rope != nullptr ? rope->transform.Rotation() : GetTransform().Rotation();
        // Built inside a build of its own and switched off before it ends, so no
        // hook of the soldier runs before it is told it is a commando.
        World& world = GetWorld();
        world.BeginBuild(world.Scenes().ActiveScene());
        GameObject& soldier = world.Instantiate(*t, at, turn);
        soldier.SetActive(false);
        world.EndBuild();
        enemy = soldier;
        aiController = soldier.GetComponent<Kestrion_AIController>();
        if (Kestrion_AIController* ai = aiController.Get()) {
            ai->enemyType = Kestrion_AIController::Type::Commando;
            soldier.SetActive(true);
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%02d", currentSoldier);
            soldier.name = std::string("Commando") + suffix;
            LogDrop(soldier);
        }
    }
    currentWaitTime = Now() + waitTime;
    // Counts even when no soldier template is set, so the sortie still comes to an end. The name
    // used the old value, so numbering starts at 00.
    currentSoldier += 1;
    if (currentSoldier >= myData->maxSoldier) isDone = true;
}

void AircraftController::CheckNoGround() {
    if (lostReported_ || Now() - descentStart_ < noGroundLimit) return;
    // Set before the director is looked up, so the report is tried once per sortie even if there
    // is no director.
    lostReported_ = true;
    const int owed = std::max(0, myData->maxSoldier - currentSoldier);
    if (AircraftCR* director = AircraftCR::Instance()) {
        director->ReportLostSoldiers(owed, "helicopter found no ground");
    }
}

void AircraftController::LogDrop(const GameObject& soldier) const {
    if (!hit) return;
    char height[32];
    std::snprintf(height, sizeof height, "%.1f", soldier.transform.Position().y - hit->point.y);
    Log::Line("Helicopter dropped " + soldier.name + " " + height + " m above ground");
}

void AircraftController::HeliLand() {
    if (RopeLength() > 0.0f) SetRopeLength(RopeLength() - ropeDropPickSpeed);
    WingsRotation();
    GameObject* end = myData->NextAirbase.Get();
    if (end == nullptr) {
        Park();
        return;
    }
    const Vec3 goal = end->transform.Position();
    // A third of Speed: 10 units per second for a Speed of 30.
    MoveAtSpeed(goal, myData->Speed / 3.0f);
    TurnToward(landRotation, GetTime().frameTime);
    if (GetTransform().Position() == goal) Park();
}

void AircraftController::MoveToward(Vec3 goal, float t) {
    Transform& self = GetTransform();
    const float share = std::clamp(t, 0.0f, 1.0f);
    // The full share lands exactly on the goal, so arrival (an exact
    // comparison) always happens.
    if (share >= 1.0f) {
        self.SetPosition(goal);
        return;
    }
    const Vec3 p = self.Position();
    self.SetPosition(p + (goal - p) * share);
}

void AircraftController::MoveAtSpeed(Vec3 goal, float speed) {
    const float d = glm::length(goal - GetTransform().Position());
    // The step as a share of the distance: 0.4 units with 10 to go is 0.04. With 0.3 to go it is
    // 1.33, which MoveToward clamps to 1 and so lands on the goal. A distance of 0 skips the
    // division.
    MoveToward(goal, d > 0.0f ? GetTime().frameTime * speed / d : 1.0f);
}

// rate is a share of the remaining turn, not an angle, so the turn slows as it nears the goal.
void AircraftController::TurnToward(Quat goal, float rate) {
    Transform& self = GetTransform();
    self.SetRotation(Slerp(self.Rotation(), goal, rate));
}

float AircraftController::RopeLength() const {
    GameObject* rope = commandoRope.Get();
    // Without a rope the length reads as 0 and SetRopeLength does nothing, so the rope is
    // optional.
    return rope != nullptr ? rope->transform.LocalScale().y : 0.0f;
}

void AircraftController::SetRopeLength(float length) {
    GameObject* rope = commandoRope.Get();
    if (rope == nullptr) return;
    Vec3 s = rope->transform.LocalScale();
    s.y = length;
    rope->transform.SetLocalScale(s);
}

void AircraftController::Park() {
    // None is what ends the flight routine after this pass; being inactive is what lets the
    // director choose the aircraft again.
    currentState = HeliState::None;
    AircraftCR* director = AircraftCR::Instance();
    GetTransform().SetParent(director != nullptr ? &director->GetTransform() : nullptr);
    GetObject().SetActive(false);
}

float AircraftController::Now() const {
    return static_cast<float>(GetTime().gameTime);
}

}  // namespace fc
