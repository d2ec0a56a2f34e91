/*
 * Runs one weapon from trigger to impact, reloading included. Each frame OnUpdate refreshes the
 * links, the model and the launch point, lets the recoil settle, then passes the input to
 * StartReload and PollFire, which weighs trigger, time and ammunition before calling Fire. Fire
 * spends a round, launches a rocket if the weapon is a launcher, casts the rays and then shows the
 * shot; ShowShot draws to the end point CastShot stored, so that order matters. While reloading_
 * is set, OnUpdate does not reach PollFire.
 */
#include "game/kit/KitWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/enemies/RPGRocket.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitIronsights.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPositionalSound.h"
#include "game/kit/WeaponStats.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"

namespace fc {

namespace {
float EffectsVolume() {
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    return sound != nullptr ? sound->soundVolume : 1.0f;
}
}  // namespace

// This also refills the magazine and resets the spare ammunition, so a call in mid-play discards
// the counts so far.
void KitWeapon::ApplyStats(const WeaponStats& stats) {
    weaponType = stats.slot;
    damage = stats.damage;
    fireRate = stats.fireRate;
    automatic = stats.automatic;
    clipSize = stats.clipSize;
    bulletsLeft = stats.clipSize;
    ammo = stats.spareAmmo;
    reloadTime = stats.reloadTime;
    range = stats.range;
    spread = stats.spread;
    sightsZoom = stats.sightsZoom;
    pellets = stats.pellets;
}

// Runs every frame as well as on start, so a target that appears later is still picked up. The
// player comes first because CameraControl goes through player_.
void KitWeapon::Link() {
    if (!player_) player_ = GetObject().GetComponentInParent<KitPlayer>();
    if (!sights_) sights_ = GetObject().GetComponentInParent<KitIronsights>();
    if (!mainCamTransform) {
        if (KitCameraControl* cam = CameraControl()) mainCamTransform = cam->GetObject();
    }
}

KitCameraControl* KitWeapon::CameraControl() const {
    KitPlayer* p = player_.Get();
    return p != nullptr ? p->CameraControlComponent.Get() : nullptr;
}

SmoothMouseLook* KitWeapon::Look() const {
    KitCameraControl* cam = CameraControl();
    return cam != nullptr ? cam->look.Get() : nullptr;
}

void KitWeapon::RecoverRecoil() {
    SmoothMouseLook* look = Look();
    if (look == nullptr || look->recoilY <= 0.0f) return;
    // Stopping at zero keeps the recovery from pulling the aim below where it was before the kick.
    look->recoilY = std::max(0.0f, look->recoilY - recoilRecovery * GetTime().frameTime);
}

void KitWeapon::OnStart() {
    Link();
    hits_.reserve(32);  // shots then cast without allocating
    // Read once here, whereas PlayOther asks for the current level at each sound.
    fireVol = EffectsVolume();
    PlayOther(readySound);
    started_ = true;
}

void KitWeapon::OnEnable() {
    // Drawing the weapon while the trigger is held must not fire a semi-automatic shot.
    lastFireHold_ = true;
    // Until OnStart has run this stays silent, so pullSound does not double readySound.
    if (started_) PlayOther(pullSound);
}

void KitWeapon::OnDisable() {
    // Putting the weapon away drops the reload without losing rounds, since Reload moves them only
    // after its wait. The stopped routine never reaches its last line, so the flag must be cleared
    // here or the weapon would stay blocked.
    StopRoutine(reload_);
    reloading_ = false;
}

void KitWeapon::OnUpdate() {
    Link();
    ShowModel();
    SelectLaunchPoint();
    RecoverRecoil();
    KitPlayer* p = player_.Get();
    InputControl* input = p != nullptr ? p->Input() : nullptr;
    if (input == nullptr) return;
    if (p->IsDead() || p->restarting || !haveWeapon) {
        // Kept up to date while firing is blocked, so a trigger held throughout is not taken for a
        // new press afterwards.
        lastFireHold_ = input->fireHold;
        return;
    }
    if (input->reloadPress) StartReload();
    if (reloading_) {
        lastFireHold_ = input->fireHold;
        return;
    }
    PollFire(*input);
}

void KitWeapon::PollFire(const InputControl& input) {
    bool hold = input.fireHold;
    bool pressed = hold && !lastFireHold_;
    lastFireHold_ = hold;
    if (!hold) {
        emptyClicked_ = false;
        return;
    }
    if (!automatic && !pressed) return;
    double now = GetTime().gameTime;
    // The small allowance lets a shot through when rounding puts the clock a hair before the due
    // time.
    if (now + 1e-6 < nextFireTime_) return;
    if (bulletsLeft <= 0) {
        // With no spare rounds the reload is refused and the click plays, once per hold:
        // emptyClicked_ is cleared when the trigger is released.
        if (!StartReload() && !emptyClicked_) {
            PlayOther(emptySound);
            emptyClicked_ = true;
        }
        return;
    }
    if (!Fire()) return;
    // Held fire keeps the schedule, so frame lengths do not lower the rate.
    double interval = FireInterval();
    // With an interval of 0.1 s, a shot due at 1.00 but fired at 1.03 makes the next one due at
    // 1.10, not 1.13. After a longer pause that sum lies in the past, so the interval counts from
    // now and missed shots are not made up in a burst.
    nextFireTime_ = nextFireTime_ + interval > now ? nextFireTime_ + interval : now + interval;
}

bool KitWeapon::Fire() {
    if (bulletsLeft <= 0) return false;
    bulletsLeft -= 1;
    if (AudioSource* s = fireSource.Get(); s != nullptr && fireSound)
        s->PlayOneShot(fireSound, fireVol);
    // A launcher casts the ray below as well: it may push a loose body, but OnHit then stops and
    // leaves the damage to the rocket.
    if (weaponType == WeaponType::RocketLauncher) LaunchRocket();
    const KitIronsights* sights = sights_.Get();
    CastShot(sights != nullptr && sights->IsAiming());
    ShowShot();
    // The kick after the shot: it lifts the aim for the next one.
    if (SmoothMouseLook* look = Look()) look->recoilY += recoilKick;
    return true;
}

void KitWeapon::CastShot(bool aiming) {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return;
    GameObject* cam = mainCamTransform.Get();
    const Transform& from = cam != nullptr ? cam->transform : GetTransform();
    // Aiming halves the cone: a spread of 3 degrees becomes 1.5.
    float cone = aiming ? spread * 0.5f : spread;
    // A pellet count of 0 or less still casts one ray.
    for (int i = 0; i < std::max(1, pellets); ++i) {
        Vec3 dir = SpreadDirection(from.Forward(), cone);
        hits_.clear();
        physics->RaycastAll(from.Position(), dir, range, kAllLayers, hits_);
        // A ray that meets nothing ends at full range, which gives the tracer somewhere to go.
        Vec3 end = from.Position() + dir * range;
        // The first hit that is not the player's own takes the pellet and the rest are ignored, so
        // this relies on the hits being in order of distance.
        for (const RaycastHit& hit : hits_) {
            GameObject* o = hit.gameObject.Get();
            if (o == nullptr || IsPlayersOwn(*o)) continue;
            end = hit.point;
            OnHit(hit, dir);
            break;
        }
        // One tracer is shown per shot, however many pellets it has, and it follows the first.
        if (i == 0) lastShotEnd_ = end;
    }
}

bool KitWeapon::IsPlayersOwn(const GameObject& o) const {
    if (o.tag == "Player") return true;
    KitPlayer* p = player_.Get();
    if (p == nullptr) return false;
    if (o.transform.IsChildOf(p->GetTransform())) return true;
    // The launcher's ray starts on the line its rocket has just taken: pushing
    // that rocket (or an earlier one still in flight) would spin it off course.
    const auto* rocket = o.GetComponentInParent<RPGRocket>();
    return rocket != nullptr && rocket->owner.Get() == &p->GetObject();
}

// Picks a random axis at right angles to forward and tilts forward around it by a random angle
// within the cone. A spread of zero, below zero or NaN gives forward unchanged.
Vec3 KitWeapon::SpreadDirection(Vec3 forward, float degrees) {
    if (!(degrees > 0.0f)) return forward;
    Random& random = GetWorld().random;
    // Uniform over the cone's disc: radius by the square root of a uniform draw.
    float radius = degrees * std::sqrt(random.Value());
    // For a 4 degree cone, a draw of 0.25 gives a tilt of 2 degrees: a quarter of the shots fall
    // in the inner half, which is a quarter of the disc's area.
    float around = random.Range(0.0f, 360.0f);
    Vec3 side = glm::cross(forward, kUp);
    // Looking straight up or down, the cross product vanishes and could not be normalised, so a
    // fixed side is used.
    if (glm::length(side) < 1e-4f) side = kRight;
    Vec3 axis = AngleAxis(around, forward) * glm::normalize(side);
    return AngleAxis(radius, axis) * forward;
}

void KitWeapon::OnHit(const RaycastHit& hit, Vec3 direction) {
    GameObject* o = hit.gameObject.Get();
    if (o == nullptr) return;
    RigidBody* body = o->GetComponent<RigidBody>();
    if (body != nullptr && body->IsActiveAndEnabled() && !body->isKinematic && force > 0.0f) {
        Vec3 impulse = glm::normalize(direction) * force;
        body->AddForce(impulse, ForceMode::Impulse);
        // Off-centre hits spin the body; it is taken as a solid ball of 0.5 m radius.
        Vec3 arm = hit.point - o->transform.Position();
        // This is 2/5 of mass times radius squared: a mass of 10 gives 0.4 * 10 * 0.25 = 1. The
        // lower bound on the mass limits the spin of very light bodies.
        float inertia = 0.4f * std::max(body->mass, RigidBody::kMinMass) * 0.25f;
        body->SetAngularVelocity(body->AngularVelocity() + glm::cross(arm, impulse) / inertia);
    }
    if (weaponType == WeaponType::RocketLauncher) return;  // the rocket itself does the rest
    DamageEnemy(*o, direction);
    if (hitEffect != nullptr && glm::length(direction) > 1e-6f) {
        // The effect faces back along the shot, not along the surface normal.
        GetWorld().Instantiate(*hitEffect, hit.point,
                               LookRotation(-glm::normalize(direction), kUp));
    }
    // Full level within 8 m: a hit downrange is faint, not silent.
    if (impactSound)
        KitPositionalSound::PlayClipAt(impactSound, hit.point, 1.0f, 1.0f, 1.0f, 8.0f, 60.0f);
}

void KitWeapon::DamageEnemy(GameObject& hitObject, Vec3 direction) {
    // Only enemy body parts take weapon damage; a receiver on any other layer is left alone.
    if (hitObject.Layer() != kEnemyBodyPartLayer) return;
    auto* receiver = hitObject.GetComponent<Kestrion_DamageManager>();
    if (receiver == nullptr) return;
    // The shot was cast from the camera, so the receiver gets that position rather than the gun's.
    GameObject* cam = mainCamTransform.Get();
    Vec3 from = cam != nullptr ? cam->transform.Position() : GetTransform().Position();
    receiver->ApplyDamage(static_cast<float>(damage), direction, from, GetObject(), true, false);
}

void KitWeapon::SelectLaunchPoint() {
    KitCameraControl* cam = CameraControl();
    bool thirdPerson = cam != nullptr && cam->thirdPersonActive;
    const KitIronsights* sights = sights_.Get();
    bool aiming = sights != nullptr && sights->IsAiming();
    // Third person takes precedence over aiming.
    const Handle<GameObject>& wanted = thirdPerson ? shellEjectPosThirdPerson
                                       : aiming    ? shellEjectPosZoom
                                                   : shellEjectPosNormal;
    GameObject* chosen = wanted.Get();
    if (chosen != nullptr && thirdPerson) {
        // The camera sits zoomDistance behind the body (more while pulled back):
        // a point fixed below the rig would lie inside or behind the player.
        chosen->transform.SetPositionAndRotation(cam->ThirdPersonPointAhead(thirdPersonLaunchAhead),
                                                 cam->GetTransform().Rotation());
    }
    // A missing point falls back to the normal one; if that is missing too, shellEjectPos keeps
    // its last value.
    if (chosen == nullptr) chosen = shellEjectPosNormal.Get();
    if (chosen != nullptr) shellEjectPos = *chosen;
}

void KitWeapon::ShowShot() {
    if (shotEffect == nullptr || weaponType == WeaponType::RocketLauncher) return;
    KitCameraControl* cam = CameraControl();
    const bool thirdPerson = cam != nullptr && cam->thirdPersonActive;
    GameObject* at = thirdPerson ? bodyMuzzle.Get() : shellEjectPosNormal.Get();
    if (at != nullptr && thirdPerson) {
        // Zoomed in over the shoulder the body's gun is behind or beside the
        // view; a tracer from there would cross the whole picture.
        const Transform& eye = cam->GetTransform();
        const Vec3 ahead = at->transform.Position() - eye.Position();
        // The gun must lie further along the view than half its distance plus 0.3 m: at 2 m away,
        // more than 1.3 m ahead. A gun within 0.6 m of the eye can never pass.
        if (glm::dot(ahead, eye.Forward()) < 0.5f * glm::length(ahead) + 0.3f) at = nullptr;
    }
    if (at == nullptr) at = shellEjectPos.Get();
    if (at == nullptr) return;
    const Vec3 from = at->transform.Position();
    Vec3 along = lastShotEnd_ - from;
    Quat facing = glm::length(along) > 1e-4f ? LookRotation(glm::normalize(along), kUp)
                                             : at->transform.Rotation();
    GameObject& shot = GetWorld().Instantiate(*shotEffect, from, facing);
    // Walks the effect's whole tree, so line renderers at any depth get the same two world-space
    // ends.
    std::vector<Transform*> stack{&shot.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (LineRenderer* line = t->Owner().GetComponent<LineRenderer>()) {
            line->useWorldSpace = true;
            line->start = from;
            line->end = lastShotEnd_;
        }
        for (Transform* c : t->Children()) stack.push_back(c);
    }
}

void KitWeapon::LaunchRocket() {
    if (rpgRocket == nullptr) return;
    // Placed anew at the moment of launch, so the rocket starts from the camera's present pose.
    SelectLaunchPoint();
    GameObject* at = shellEjectPos.Get();
    if (at == nullptr) at = mainCamTransform.Get();
    const Transform& t = at != nullptr ? at->transform : GetTransform();
    GameObject& launched = GetWorld().Instantiate(*rpgRocket, t.Position(), t.Rotation());
    KitPlayer* p = player_.Get();
    if (auto* rocket = launched.GetComponent<RPGRocket>(); rocket != nullptr && p != nullptr) {
        // IsPlayersOwn knows the rocket by this owner, so it must be set before Fire goes on to
        // CastShot.
        rocket->owner = p->GetObject();
    }
}

// Returns true only when a reload really begins; PollFire takes false as the cue for the empty
// click.
bool KitWeapon::StartReload() {
    if (reloading_ || bulletsLeft >= clipSize || ammo <= 0 || !IsActiveAndEnabled()) return false;
    // Raised before the routine starts, so that the routine's own clearing of it comes later.
    reloading_ = true;
    reload_ = StartRoutine(Reload());
    return true;
}

Routine KitWeapon::Reload() {
    PlayOther(reloadSound);
    co_await WaitSeconds{reloadTime};
    // Worked out after the wait, from the counts at that moment. With a clip of 30, 12 left and 10
    // spare, it takes min(18, 10) = 10, leaving 22 loaded and none spare.
    int take = std::min(clipSize - bulletsLeft, ammo);
    bulletsLeft += take;
    ammo -= take;
    reloading_ = false;
}

void KitWeapon::PlayOther(const AudioClipRef& clip) {
    AudioSource* s = otherSource.Get();
    if (s == nullptr || !clip) return;
    s->volume = EffectsVolume();
    s->PlayOneShot(clip);
}

void KitWeapon::ShowModel() {
    GameObject* m = model.Get();
    KitCameraControl* cam = CameraControl();
    if (m == nullptr || cam == nullptr) return;
    // In third person the body's own gun is in view, so the first-person model is hidden.
    bool show = !cam->thirdPersonActive;
    if (m->ActiveSelf() != show) m->SetActive(show);
}

}  // namespace fc
