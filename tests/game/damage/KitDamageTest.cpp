// The kit's side of enemy damage: the weapon hit hook by weapon and layer,
// the rocket launcher's launch in each camera mode, and the thrown grenade's
// blast.
#include "../kit/KitFixture.h"
#include "content/templates/DamageTemplates.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/enemies/RPGRocket.h"
#include "game/kit/KitExplosive.h"
#include "tests/support/HandBuiltSoldier.h"

namespace fc::test {
namespace {

// Covers the kit's damage at three depths: a hand-made hit passed straight to the weapon, a real
// shot from the camera, and projectiles that do their harm later. Build() has to come first in
// each test, since the inventory, camera and player are used straight after it.
class KitDamageTest : public KitFixture {
  protected:
    static constexpr int kBodyLayer = kEnemyBodyPartLayer;

    using Target = HandBuiltSoldier;

    // A soldier whose body box is centred at `bodyAt`, its head 0.5 m above.
    Target AddTarget(Vec3 bodyAt, int layer = kBodyLayer) {
        // The helper places soldiers by their feet, so the body's height is taken off to put the
        // body's centre at `bodyAt`.
        return AddHandBuiltSoldier(world, "Soldier", bodyAt - Vec3(0, Target::kBodyHeight, 0),
                                   layer);
    }
    // Makes the hit a ray would report, without casting one, so OnHit can be tested apart from
    // aiming. The normal points back at a shooter firing along kForward.
    RaycastHit HitOn(GameObject& o) const {
        RaycastHit h;
        h.collider = o.GetComponent<Collider>();
        h.gameObject = o;
        h.point = o.transform.Position();
        h.normal = -kForward;
        h.distance = 5.0f;
        return h;
    }
};

TEST_F(KitDamageTest, WeaponHitsDamageBodyPartsOnTheEnemyLayerOnly) {
    Build();
    struct Case {
        const char* name;
        WeaponType weapon;
        int layer;
        bool head;
        bool damages;
    };
    // The layer row uses the same rifle and part as the first row, so only the layer can explain
    // its result. The launcher's row aims at the head, where even a small damage would kill, yet
    // expects nothing: its ray must not hurt, since the harm belongs to the rocket.
    const Case cases[] = {
        {"rifle on the body", WeaponType::M4, kBodyLayer, false, true},
        {"pistol on the body", WeaponType::M1911, kBodyLayer, false, true},
        {"sniper on the head", WeaponType::Sniper, kBodyLayer, true, true},
        {"rifle on another layer", WeaponType::M4, 0, false, false},
        {"rocket launcher ray", WeaponType::RocketLauncher, kBodyLayer, true, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Target t = AddTarget({x, 1.5f, 5.0f}, c.layer);
        Step(1);
        // WeaponType values double as slot indices in the inventory.
        KitWeapon* w = inventory->WeaponAt(static_cast<int>(c.weapon));
        ASSERT_NE(w, nullptr) << c.name;
        // Set by hand so that a loss of 17 can be traced to this field and not to each weapon's
        // own default.
        w->damage = 17;
        w->OnHit(HitOn(*(c.head ? t.head : t.body)), kForward);
        // The no-damage rows are decided first. Otherwise a head costs the full 100 health
        // whatever the weapon's damage, and a body costs exactly 17.
        float expected = !c.damages ? 0.0f : c.head ? 100.0f : 17.0f;
        EXPECT_FLOAT_EQ(t.Loss(), expected) << c.name;
        x += 3.0f;
    }
}

TEST_F(KitDamageTest, ARifleShotFromTheCameraTakesTheWeaponsDamage) {
    Build();
    KitWeapon& w = *inventory->WeaponAt(static_cast<int>(WeaponType::M4));
    inventory->ChangeWeapon(static_cast<int>(WeaponType::M4));
    Step(1);
    // Read after the weapon change and a frame, so that the target is placed on the line the
    // camera has settled on.
    Vec3 eye = camera->GetTransform().Position();
    Vec3 ahead = camera->GetTransform().Forward();
    Target t = AddTarget(eye + ahead * 8.0f);
    Step(1);
    // Without spread the shot follows the camera's line exactly and meets the centre of the body 8
    // m ahead; a random deviation could strike another part or miss.
    w.spread = 0.0f;
    ASSERT_TRUE(w.Fire());
    EXPECT_FLOAT_EQ(t.Loss(), static_cast<float>(w.damage));
}

TEST_F(KitDamageTest, RocketLauncherLaunchesItsRocketFromTheLaunchPoint) {
    Build();
    int slot = static_cast<int>(WeaponType::RocketLauncher);
    inventory->ChangeWeapon(slot);
    Step(1);
    KitWeapon& w = *inventory->WeaponAt(slot);
    w.rpgRocket = &RocketTemplate();
    ASSERT_TRUE(w.Fire());
    GameObject* rocket = world.FindObject("RPGRocket");
    ASSERT_NE(rocket, nullptr);
    // Read after firing, so this is the launch point the shot used.
    const Transform& launch = w.shellEjectPos->transform;
    EXPECT_LT(glm::length(rocket->transform.Position() - launch.Position()), 1e-4f);
    // A dot product above 0.9999 allows less than one degree between the two directions.
    EXPECT_GT(glm::dot(rocket->transform.Forward(), launch.Forward()), 0.9999f);
    EXPECT_NE(rocket->GetComponent<RPGRocket>(), nullptr);
}

TEST_F(KitDamageTest, AThrownGrenadeGoesOffOnItsFuseAndHurtsOnePartAndThePlayerOnce) {
    Build();
    GameObject& ground = world.CreateObject("Ground");
    ground.transform.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {40, 1, 40};
    inventory->throwSpeed = 0.0f;  // dropped at the player's feet
    inventory->grenadeDamage = 50.0f;
    inventory->grenadeEffect = &ExplosionEffectTemplate();
    Vec3 ahead = camera->GetTransform().Forward();
    // The camera's direction is flattened by dropping y, so that looking up or down does not lift
    // the soldiers off the ground or sink them into it.
    Target near = AddTarget(Vec3(ahead.x, 0, ahead.z) * 2.5f + Vec3(0, 1.2f, 0));
    Target other = AddTarget(Vec3(ahead.x, 0, ahead.z) * 3.0f + Vec3(1.0f, 1.2f, 0));
    Step(1);
    float health = player->hitPoints;
    Handle<GameObject> grenade = inventory->ThrowGrenade();
    ASSERT_TRUE(grenade);
    Handle<KitExplosive> explosive = grenade->GetComponent<KitExplosive>();
    ASSERT_TRUE(explosive);
    EXPECT_FLOAT_EQ(explosive->fuseTime, inventory->grenadeFuse);
    // Stops 0.1 s short of the fuse. The 0.2 s run further down then passes it, so the blast must
    // fall between the two checks.
    Run(inventory->grenadeFuse - 0.1);
    EXPECT_TRUE(grenade);
    EXPECT_FLOAT_EQ(player->hitPoints, health);
    Run(0.2);
    EXPECT_FALSE(grenade) << "gone with its blast, before its 4 s removal";
    float taken = health - player->hitPoints;
    EXPECT_GT(taken, 0.0f);
    // The player stands a little away from the blast's centre, so one hit must cost less than the
    // full 50.
    EXPECT_LT(taken, 50.0f);
    // The limit of one body part covers both soldiers together. It does not spare the player, who
    // is hurt by the same blast.
    EXPECT_EQ((near.Loss() > 0.0f ? 1 : 0) + (other.Loss() > 0.0f ? 1 : 0), 1)
        << "one body part in all";
    EXPECT_NE(world.FindObject("Explosion"), nullptr);
}

// The launcher in each camera mode: the rocket leaves from that mode's launch
// point in front of the body (in third person on the crosshair's line, also
// while the camera is pulled back), flies most of the launcher's range and
// kills the soldier on its line; the player is never hit.
TEST_F(KitDamageTest, RocketsLeaveInFrontOfTheBodyInEveryCameraModeAndHitTheEnemyAtRange) {
    Build();
    int slot = static_cast<int>(WeaponType::RocketLauncher);
    inventory->ChangeWeapon(slot);
    KitWeapon& w = *inventory->WeaponAt(slot);
    // The rocket comes from this template, so it has to be set before the first Fire().
    w.rpgRocket = &RocketTemplate();
    w.ammo = 100;
    struct Mode {
        const char* name;
        bool thirdPerson;
        bool zoom;
        bool pulledBack;  // the camera's short pull-back is running
        Handle<GameObject> launchPoint;
    };
    const Mode modes[] = {
        {"first person", false, false, false, w.shellEjectPosNormal},
        {"first person, down the sights", false, true, false, w.shellEjectPosZoom},
        {"third person", true, false, false, w.shellEjectPosThirdPerson},
        {"third person, down the sights", true, true, false, w.shellEjectPosThirdPerson},
        {"third person, pulled back", true, false, true, w.shellEjectPosThirdPerson},
    };
    float x = 0.0f;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // A fresh capture for each mode, so that a "Body" line from an earlier rocket cannot
        // satisfy this one's check.
        LogCapture log;
        root->transform.SetPosition({x, 0.0f, 0.0f});
        camera->thirdPersonActive = m.thirdPerson;
        input->zoomHold = m.zoom;
        if (m.pulledBack) input->SetCameraBackward();
        // One rocket is loaded by hand for each mode, so no reload has to be waited for between
        // shots.
        w.bulletsLeft = 1;
        // Gives the camera and the launch point a few frames to take up the new mode before the
        // shot.
        Step(3);
        float health = player->hitPoints;
        ASSERT_TRUE(w.Fire());
        EXPECT_EQ(w.shellEjectPos.Get(), m.launchPoint.Get());
        // The search goes by name and finds the right rocket because the previous mode's was
        // checked to be gone.
        GameObject* rocket = world.FindObject("RPGRocket");
        ASSERT_NE(rocket, nullptr);
        Handle<GameObject> flying = *rocket;
        ASSERT_NE(rocket->GetComponent<RPGRocket>(), nullptr);
        EXPECT_EQ(rocket->GetComponent<RPGRocket>()->owner.Get(), root)
            << "it passes through the player";
        Vec3 from = rocket->transform.Position();
        Vec3 along = rocket->transform.Forward();
        // Beyond the player's capsule (0.35 m) and the rocket's own radius.
        EXPECT_GT(glm::dot(from - root->transform.Position(), root->transform.Forward()),
                  0.35f + 0.12f);
        if (m.thirdPerson) {
            const Transform& view = camera->GetTransform();
            Vec3 rel = from - view.Position();
            // Taking away the part of `rel` that runs along the view leaves its sideways distance
            // from the crosshair's line, which must be under a millimetre.
            EXPECT_LT(glm::length(rel - view.Forward() * glm::dot(rel, view.Forward())), 1e-3f);
            EXPECT_GT(glm::dot(along, view.Forward()), 0.9999f);
        }
        float distance = 0.95f * w.range;
        // The soldier is placed after firing, on the rocket's actual line, so the test needs no
        // aiming of its own and the body's centre lies in the path.
        Target t = AddTarget(from + along * distance);
        // Flight time at the rocket's 80 m/s plus 0.2 s of margin; a distance of 80 m, for
        // example, would give 1.2 s.
        Run(distance / 80.0f + 0.2);
        EXPECT_FALSE(flying) << "spent on the soldier";
        EXPECT_TRUE(log.HasLine("Body")) << "the rocket logs the part it hit";
        EXPECT_FLOAT_EQ(t.Loss(), 100.0f);
        EXPECT_FLOAT_EQ(player->hitPoints, health);
        EXPECT_FALSE(log.HasLine("Player"));
        // A soldier that still exists is switched off, so that it plays no part in the later
        // modes.
        if (t.ai) t.ai->GetObject().SetActive(false);
        input->zoomHold = false;
        x += 10.0f;
    }
}

}  // namespace
}  // namespace fc::test
