#pragma once
// An enemy soldier: runs from enemy position to enemy position of the current
// wave, reloads, fires bursts at the player, takes hits by body part, dies
// into a ragdoll and reports the kill to the wave. A commando dropped by a
// helicopter first falls and lands, then behaves as a soldier.
//
// Designer-set fields (template), units and defaults:
//   enemyType         Soldier; the helicopter sets Commando before activating
//   state             IDLE; NONE keeps the soldier standing (it only takes hits)
//   stoppingDistance  1 m, arrival margin added to the agent's own
//   spawnPoint        the muzzle; shots go along its forward axis; its first
//                     child is the bullet tracer
//   fireRate          1 s between shots [Limit: >= 0]
//   bulletRange       50 m, firing range to the player and shot ray length
//   ammoSize          3 shots per clip [Limit: >= 1]
//   clipSize          3 clips at one position before moving on
//   damage            10 per shot that reaches the player
//   muzzleFlash       object shown for each shot
//   reloadTime        0 s, the reload wait
//   fireSound         played per shot; may be empty (silent shots)
//   hitLayerMask      layers the shot ray hits
//   life              health (100), currentHealth (must equal health),
//                     ragdoll template, deadSound, force (5)
//   alertRayPoint     optional origin of the alert ray
//   hitMask           ground layers of a commando's landing probe
//   fallingSpeed      3 m/s, a commando's fall
//
// No free enemy position: the soldier stays IDLE, holding nothing, and asks
// again on its next pass (one second later).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/State.h"

namespace fc {

class Animator;
class AudioSource;
class Collider;
class Kestrion_WavesPoint;
class NavAgent;
class WavesManager;

class Kestrion_AIController : public Component {
public:
    enum class Type : int32_t { Soldier = 0, Commando = 1, SkyDiver = 2 };
    enum class CommandoState : int32_t { Start = 0, Fall = 1, Land = 2, End = 3 };

    struct Life {
        bool isDead = false;
        AudioClipRef deadSound;        // the audio source's clip at death
        float health = 100.0f;         // full health; a head hit removes this much
        float currentHealth = 100.0f;  // remaining; the template sets it to health
        TemplateRef ragdoll = nullptr; // replaces the soldier at death
        float force = 5.0f;            // strength of the death push
    };

    // The last ray the soldier cast (shot, alert check or landing probe).
    struct CastRay {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f};
    };

    static constexpr const char* _run = "Run";
    static constexpr const char* _hit = "Hit";
    static constexpr const char* _reload = "Reload";
    static constexpr const char* _shoot = "Shoot";
    static constexpr const char* _ground = "Ground";
    static constexpr const char* _type = "Type";
    static constexpr int kFallingLayer = 2;  // animator layer of the falling pose

    Type enemyType = Type::Soldier;
    State state = State::IDLE;
    Handle<NavAgent> agent;
    float agentStoppingDistance = 0.0f;
    Handle<AudioSource> audioSource;
    Handle<Animator> anim;
    Handle<Kestrion_WavesPoint> coverPoint;
    float stoppingDistance = 1.0f;
    Handle<GameObject> bulletTracer;
    Handle<GameObject> spawnPoint;
    float fireRate = 1.0f;
    float fireRatevalue = 0.0f;  // game time before which no shot is fired [s]
    float bulletRange = 50.0f;
    int ammoSize = 3;
    int clipSize = 3;
    float damage = 10.0f;
    Handle<GameObject> muzzleFlash;
    int currentClip = 0;  // clips emptied since spawn; never reset
    int currentAmmo = 0;  // shots fired from the current clip
    CastRay ray;
    std::optional<RaycastHit> hit;
    float reloadTime = 0.0f;
    AudioClipRef fireSound;
    uint32_t hitLayerMask = kAllLayers;
    Handle<Collider> hitCollider;
    Quat direction{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 lookRotation{0.0f};
    Life life;
    bool isAlert = false;
    Handle<GameObject> alertRayPoint;
    Vec3 forceDirection{0.0f};
    uint32_t hitMask = 0;
    float fallingSpeed = 3.0f;
    CommandoState commandoState = CommandoState::Start;

    void Initial();
    void SoldierType();
    void CommandoType();
    void Fire();
    void FireBullet();
    void LookAtTarget(Handle<GameObject> target);
    void Alert(bool isTrue) { isAlert = isTrue; }
    void RayCastAlert();
    void OnHit(float dmg, BodyParts hitPart);

    Kestrion_AIController();
    ~Kestrion_AIController() override;
    // Every soldier that exists, in every world, active or not, in the order
    // they were made: a scan of the soldiers alone, for code that looks for
    // them each frame.
    static const std::vector<Kestrion_AIController*>& Registry();

    void RunAnimation();
    void ShootAnimation();
    void ReloadAnimation();
    void HitAnimation();
    void IdleAnimation();
    void OnGroundAnimation(bool isTrue);
    void SetType(int index);

protected:
    void OnStart() override;

private:
    Routine FSM();
    Routine MuzzleFlash();
    Routine Commando();
    void TakeCoverPoint();
    void RunStep();
    void FireStep();
    void CommandoStart();
    void FallStep();
    void CommandoLanded();
    void Die();
    void PushRagdoll(GameObject& ragdoll);
    void ReleaseCoverPoint();
    bool CastAgainst(Vec3 origin, Vec3 dir, float length, uint32_t mask);
    static WavesManager* CurrentWaveManager();
};

}  // namespace fc
