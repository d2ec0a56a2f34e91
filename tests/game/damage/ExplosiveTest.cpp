// The kit's explosive: fall-off, the one-body-part rule, the radius edge,
// line of sight, pushes, chain blasts, hit points, and the jets' bomb.
#include "DamageFixture.h"
#include "content/templates/DamageTemplates.h"
#include "game/air/AircraftBomb.h"
#include "game/kit/KitExplosive.h"

namespace fc::test {
namespace {

class ExplosiveTest : public DamageFixture {
  protected:
    // `damage` is the amount at the centre and `radius` the distance at which it has dropped to
    // nothing. The object is removed with its blast, so read the returned reference before the
    // next frame after a detonation.
    KitExplosive& AddExplosive(Vec3 at, float damage, float radius) {
        GameObject& o = world.CreateObject("Explosive");
        o.transform.SetPosition(at);
        o.AddComponent<SphereCollider>().radius = 0.1f;
        KitExplosive& e = o.AddComponent<KitExplosive>();
        e.explosionDamage = damage;
        e.radius = radius;
        return e;
    }
};

TEST_F(ExplosiveTest, FallOffIsLinearToNothingAtTheRadius) {
    KitExplosive& e = AddExplosive({0, 0, 0}, 200.0f, 8.0f);
    // Damage is 200 * (1 - distance / 8): 2 m gives 200 * 0.75 = 150. At 9 m the formula alone
    // would give -25, so the last pair checks that the result is held at zero.
    const std::pair<float, float> cases[] = {
        {0.0f, 200.0f}, {2.0f, 150.0f}, {4.0f, 100.0f}, {8.0f, 0.0f}, {9.0f, 0.0f}};
    for (auto [distance, damage] : cases)
        EXPECT_FLOAT_EQ(e.FallOffDamage(distance), damage) << distance;
}

TEST_F(ExplosiveTest, OneBlastDamagesOneBodyPartOfOneSoldier) {
    Soldier a = AddSoldier("A", {2, 0, 0});
    Soldier b = AddSoldier("B", {-2, 0, 1});
    Soldier c = AddSoldier("C", {0, 0, -3});
    KitExplosive& e = AddExplosive({0, 0.5f, 0}, 40.0f, 8.0f);
    Step(1);
    e.Detonate();
    EXPECT_TRUE(e.damageDone);
    int hurt = 0;
    // Counts soldiers rather than naming one, because which of the three is hit depends on the
    // order in which the blast meets their parts.
    for (const Soldier* s : {&a, &b, &c}) hurt += s->Loss() > 0.0f ? 1 : 0;
    EXPECT_EQ(hurt, 1);
    // The loss is the fall-off at one part (or the whole health for the head).
    float loss = a.Loss() + b.Loss() + c.Loss();
    // A head hit takes all 100 health whatever the fall-off says, so that loss is accepted before
    // the other parts are compared.
    bool matchesAPart = loss == 100.0f;
    for (const Soldier* s : {&a, &b, &c}) {
        // The loop below dereferences the part handles, so a soldier whose AI is gone is passed
        // over first.
        if (!s->ai) continue;
        for (const Handle<GameObject>& part : {s->body, s->legs}) {
            // The blast centre is repeated here and must stay equal to the position given to
            // AddExplosive above.
            float d = glm::length(part->transform.Position() - Vec3(0, 0.5f, 0));
            matchesAPart = matchesAPart || std::abs(loss - e.FallOffDamage(d)) < 1e-3f;
        }
    }
    EXPECT_TRUE(matchesAPart) << loss;
}

TEST_F(ExplosiveTest, OnlyThePartsReachedWithAtLeastOnePointOnTheBodyLayerCount) {
    // Legs level with the blast at `distance`; every other part of that soldier is farther.
    struct Case {
        const char* name;
        float distance;
        int layer;
        bool wall;
        float loss;
    };
    // With 10 damage over 10 m, 9.5 m leaves 0.5, which is under one point and counts as nothing,
    // while 8 m leaves 2. The last two rows would lose 5 at their 5 m if the layer or the wall
    // were ignored.
    const Case cases[] = {
        {"exactly at the radius", 10.0f, kBodyLayer, false, 0.0f},
        {"half a point", 9.5f, kBodyLayer, false, 0.0f},
        {"two points", 8.0f, kBodyLayer, false, 2.0f},
        {"another layer", 5.0f, 0, false, 0.0f},
        {"behind a wall", 5.0f, kBodyLayer, true, 0.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        Soldier s = AddSoldier(c.name, {c.distance, 0, z}, c.layer);
        // The wall stands halfway, at 2.5 m, and spans heights -0.5 to 2.5, so it covers the line
        // to the legs.
        if (c.wall) AddWall({c.distance * 0.5f, 1.0f, z}, {0.3f, 3.0f, 3.0f});
        KitExplosive& e = AddExplosive({0, kLegsHeight, z}, 10.0f, 10.0f);
        Step(1);
        e.Detonate();
        EXPECT_NEAR(s.Loss(), c.loss, 0.05f) << c.name;
        EXPECT_EQ(e.damageDone, c.loss > 0.0f) << c.name;
        // Earlier soldiers stay in the world, and 40 m between rows keeps them well outside the
        // next blast's 10 m radius.
        z += 40.0f;
    }
}

TEST_F(ExplosiveTest, TheFirstReceiverWithAPointIsTakenEvenAfterANearMiss) {
    Soldier nearMiss = AddSoldier("NearMiss", {9.5f, 0, 0});  // half a point at its legs
    Soldier hit = AddSoldier("Hit", {-5.0f, 0, 0});
    KitExplosive& e = AddExplosive({0, kLegsHeight, 0}, 10.0f, 10.0f);
    Step(1);
    // The 0.5 point at NearMiss must not use up the blast's single hit. Hit, at 5 m, still loses
    // 10 * (1 - 5 / 10) = 5.
    e.Detonate();
    EXPECT_FLOAT_EQ(nearMiss.Loss(), 0.0f);
    EXPECT_NEAR(hit.Loss(), 5.0f, 0.1f);
    EXPECT_TRUE(e.damageDone);
}

TEST_F(ExplosiveTest, DamageDoneIsNeverClearedButTheBlastStillPushes) {
    Soldier s = AddSoldier("S", {2, 0, 0});
    GameObject& box = world.CreateObject("Box");
    box.transform.SetPosition({0, 0.5f, 3});
    box.AddComponent<BoxCollider>();
    RigidBody& rb = box.AddComponent<RigidBody>();
    rb.useGravity = false;
    KitExplosive& e = AddExplosive({0, 0.5f, 0}, 100.0f, 8.0f);
    e.damageDone = true;  // an earlier blast of this explosive already hurt someone
    Step(1);
    // The soldier is in reach and could lose up to 100 * (1 - 2 / 8) = 75 at its body or legs, so
    // no loss shows that the flag alone holds the damage back.
    e.Detonate();
    EXPECT_TRUE(e.damageDone);
    EXPECT_FLOAT_EQ(s.Loss(), 0.0f);
    e.damageDone = false;
    // Repeat calls are stopped by the explosive's own detonated state, not by damageDone.
    e.Detonate();  // a second call, even with the flag cleared by hand, is nothing
    EXPECT_FLOAT_EQ(s.Loss(), 0.0f);
    Step(1);
    // The box is level with the blast, straight along z and free of gravity, so its speed in z can
    // only come from the push.
    EXPECT_GT(rb.Velocity().z, 0.5f) << "pushed away from the blast";
}

TEST_F(ExplosiveTest, HitPointsSetItOffAndItsBlastSetsOffOthers) {
    KitExplosive& first = AddExplosive({0, 0, 0}, 50.0f, 6.0f);
    first.hitPoints = 1.0f;
    KitExplosive& second = AddExplosive({3, 0, 0}, 50.0f, 6.0f);
    // At 3 m the fall-off gives 50 * (1 - 3 / 6) = 25, more than these 10 points. The third
    // explosive is 17 m from this one and 20 m from the first, beyond both radii.
    second.hitPoints = 10.0f;  // the blast gives it 25
    KitExplosive& far = AddExplosive({20, 0, 0}, 50.0f, 6.0f);
    first.explosionEffect = &ExplosionEffectTemplate();
    Handle<GameObject> firstObject = first.GetObject();
    Step(1);
    first.ApplyDamage(0.5f);
    EXPECT_FALSE(first.IsDetonated());
    first.ApplyDamage(-5.0f);  // no healing
    EXPECT_FLOAT_EQ(first.hitPoints, 0.5f);
    // Takes the hit points from 0.5 to exactly zero, which is already enough. The chain runs
    // inside this call, so the second explosive is checked without a frame in between.
    first.ApplyDamage(0.5f);
    EXPECT_TRUE(first.IsDetonated());
    EXPECT_TRUE(second.IsDetonated());
    EXPECT_FALSE(far.IsDetonated());
    EXPECT_NE(world.FindObject("Explosion"), nullptr);
    Step(1);
    EXPECT_FALSE(firstObject) << "removed with its blast";
}

TEST_F(ExplosiveTest, BombGoesOffOnItsFirstContactAndIsRemovedLater) {
    AddWall({0, -0.5f, 0}, {40, 1, 40});  // the ground
    Soldier s = AddSoldier("S", {3, 0, 0});
    GameObject& bombObject = world.Instantiate(BombTemplate(), {0, 6, 0}, IdentityRotation());
    Handle<GameObject> bomb = bombObject;
    Handle<KitExplosive> explosive = bombObject.GetComponent<KitExplosive>();
    Step(1);
    // After its first frame the bomb refers to the explosive on its own object.
    EXPECT_EQ(bomb->GetComponent<AircraftBomb>()->explosion.Get(), explosive.Get());
    double landed = -1.0;
    // -1 stands for "not landed yet". The 3 s limit ends the loop if the bomb never touches
    // anything, and the assertion after it then fails.
    while (world.GetTime().gameTime < 3.0 && landed < 0.0) {
        Step(1);
        // The handle is tested before use because the explosive may already have been removed.
        if (explosive && explosive->IsDetonated()) landed = world.GetTime().gameTime;
    }
    ASSERT_GT(landed, 0.0) << "detonated on touching the ground";
    EXPECT_GT(s.Loss(), 0.0f);
    // The removal time counts from the landing, so the runs start there and bracket it: present
    // after 1.4 s, gone after 1.6 s.
    Run(1.4);
    EXPECT_TRUE(bomb);
    Run(0.2);
    EXPECT_FALSE(bomb) << "removed 1.5 s after the hit";
}

}  // namespace
}  // namespace fc::test
