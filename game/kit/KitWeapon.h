#pragma once
// One weapon of the kit's weapon order, on its own object below the camera
// rig. While its object is active (the selected weapon) it polls the
// player's input every frame: fires while fireHold is set (automatic) or
// once per press (semi-automatic) at its fire rate, casting rays from the
// camera; reloads while reloadPress is set; a shot with an empty clip and
// rounds in reserve starts the reload.
//
// A ray hit pushes a dynamic rigid body at the hit point and damages an
// enemy body part (OnHit).
//
// Designer fields (tuning usually from WeaponStats, see ApplyStats):
//   damage, fireRate (shots/s), automatic, clipSize, reloadTime (s), range (m),
//   spread (degrees, halved down the sights), sightsZoom, pellets
//   bulletsLeft   rounds in the clip; ammo  rounds in reserve
//   force         impulse of a hit on a rigid body, newton-seconds, 3 [Limit: >= 0]
//   fireSource    plays the shot at fireVol; otherSource: ready, pull, empty, reload
//   fireSound, readySound, pullSound, emptySound, reloadSound, impactSound   clips
//   rpgRocket     template launched at shellEjectPos by the rocket launcher;
//                 the rocket's owner is the player, whom it never hits
//   shellEjectPos the current launch point; every frame and before each launch
//                 the weapon sets it to the variant of the camera mode:
//     shellEjectPosNormal       first person (the view model's muzzle)
//     shellEjectPosZoom         first person, down the sights
//     shellEjectPosThirdPerson  third person; moved every frame onto the
//                               camera's centre line thirdPersonLaunchAhead
//                               past its pivot, facing along the view, so the
//                               rocket leaves in front of the body where the
//                               crosshair points
//                 a variant left empty falls back to shellEjectPosNormal; with
//                 none set shellEjectPos stays as given
//   thirdPersonLaunchAhead  metres, 0.8 [Limit: >= 0]; clears the player's
//                 capsule (0.35 m) and the rocket's own radius
//   model         the first-person view model, shown only in first person
//   shotEffect    optional template spawned at the muzzle for each shot (not
//                 the rocket launcher's): its flash, and every LineRenderer on
//                 it or its children stretched in world space from the muzzle
//                 to where the shot's first ray ended (the hit, or range)
//   hitEffect     optional template spawned at each ray hit (not the rocket
//                 launcher's), facing back along the ray: the spark
//   bodyMuzzle    the muzzle of the gun the player's body carries; the shot
//                 effect starts there in third person (the view model's
//                 muzzle, shellEjectPosNormal, in first person)
//   recoilKick    degrees each shot adds to the look's pending vertical
//                 recoil (recoilY), 0.6 [Limit: >= 0]
//   recoilRecovery  degrees per second the pending recoil falls back while
//                 this weapon is held, 6 [Limit: >= 0]

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/RaycastHit.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class AudioSource;
class InputControl;
class KitCameraControl;
class KitIronsights;
class KitPlayer;
class SmoothMouseLook;
struct WeaponStats;

class KitWeapon : public Component {
  public:
    bool haveWeapon = false;        // the player owns it
    bool addsToTotalWeaps = false;  // next/previous weapon cycle through it
    WeaponType weaponType = WeaponType::None;

    int damage = 10;
    float fireRate = 4.0f;
    bool automatic = false;
    int clipSize = 10;
    int bulletsLeft = 10;
    int ammo = 50;
    float reloadTime = 1.5f;
    float range = 100.0f;
    float spread = 1.0f;
    float sightsZoom = 1.5f;
    int pellets = 1;
    float force = 3.0f;

    Handle<AudioSource> fireSource;
    Handle<AudioSource> otherSource;
    float fireVol = 1.0f;  // the shot's volume; the effects level from start
    AudioClipRef fireSound, readySound, pullSound, emptySound, reloadSound, impactSound;
    TemplateRef rpgRocket = nullptr;
    Handle<GameObject> shellEjectPos;
    Handle<GameObject> shellEjectPosNormal;
    Handle<GameObject> shellEjectPosZoom;
    Handle<GameObject> shellEjectPosThirdPerson;
    float thirdPersonLaunchAhead = 0.8f;
    Handle<GameObject> mainCamTransform;  // the ray's origin; the player's camera when empty
    Handle<GameObject> model;
    TemplateRef shotEffect = nullptr;
    TemplateRef hitEffect = nullptr;
    Handle<GameObject> bodyMuzzle;
    float recoilKick = 0.6f;
    float recoilRecovery = 6.0f;

    // Takes the tuning of `stats` and fills the clip and the reserve.
    void ApplyStats(const WeaponStats& stats);

    bool IsReloading() const { return reloading_; }
    // Seconds between two shots.
    float FireInterval() const { return fireRate > 0.0f ? 1.0f / fireRate : 1.0f; }
    // Fires one shot now if the clip has a round (no timing checks). True when it fired.
    bool Fire();
    // Starts a reload if one can start (not reloading, clip not full, reserve left).
    bool StartReload();
    // Points shellEjectPos at the launch point of the current camera mode
    // (placing the third-person one first).
    void SelectLaunchPoint();

    // A ray of this weapon hit something: pushes a dynamic rigid body at the
    // hit point; the rocket launcher stops there (its rocket does the damage).
    // Any other weapon then damages an enemy body part on kEnemyBodyPartLayer
    // through its receiver (the integer damage, the ray's direction, the
    // camera's position) and plays the impact sound.
    void OnHit(const RaycastHit& hit, Vec3 direction);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void Link();
    KitCameraControl* CameraControl() const;
    // The player's look (on the camera rig), when there is one.
    SmoothMouseLook* Look() const;
    void RecoverRecoil();
    // The player's own colliders and rockets, which the weapon's rays pass through.
    bool IsPlayersOwn(const GameObject& o) const;
    void PollFire(const InputControl& input);
    void CastShot(bool aiming);
    Vec3 SpreadDirection(Vec3 forward, float degrees);
    void DamageEnemy(GameObject& hitObject, Vec3 direction);
    void LaunchRocket();
    void ShowShot();
    void PlayOther(const AudioClipRef& clip);
    void ShowModel();
    Routine Reload();

    Handle<KitPlayer> player_;
    Handle<KitIronsights> sights_;
    std::vector<RaycastHit> hits_;
    Vec3 lastShotEnd_{0.0f};  // where the last shot's first ray ended
    double nextFireTime_ = 0.0;
    bool lastFireHold_ = false;
    bool reloading_ = false;
    bool started_ = false;
    bool emptyClicked_ = false;
    RoutineHandle reload_;
};

}  // namespace fc
