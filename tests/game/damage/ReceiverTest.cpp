// The body-part receiver: which soldier it finds, and that each part hands
// its hit on unchanged for the soldier to scale.
#include "DamageFixture.h"
#include "tests/support/BodyPartHits.h"

namespace fc::test {
namespace {

class ReceiverTest : public DamageFixture {};

// The shared hit table through a hand-built soldier's receivers; the enemy
// tests run it through the game's soldier template.
TEST_F(ReceiverTest, EachPartHandsItsHitToTheSoldier) {
    for (const BodyPartHit& c : kBodyPartHits) {
        Soldier s = AddSoldier(c.name, {0, 0, 0});
        Step(1);
        s.ai->life.currentHealth = c.startHealth;
        GameObject* part = s.Part(c.part);
        auto* receiver = part->GetComponent<Kestrion_DamageManager>();
        ASSERT_EQ(receiver->aiController.Get(), s.ai.Get()) << c.name;
        EXPECT_EQ(receiver->myTransform.Get(), part) << c.name;
        receiver->ApplyDamage(c.damage, kForward, Vec3(0.0f), nullptr, true, false);
        EXPECT_EQ(s.ai->life.isDead, c.dies) << c.name;
        if (!c.dies) {
            EXPECT_FLOAT_EQ(s.Health(), c.healthAfter) << c.name;
        }
        Step(1);
        EXPECT_EQ(static_cast<bool>(s.ai), !c.dies) << c.name << ": a dead soldier's object goes";
    }
}

TEST_F(ReceiverTest, FindsTheNearestSoldierAboveAndIgnoresHitsWithoutOne) {
    Soldier outer = AddSoldier("Outer", {0, 0, 0});
    // A part two levels down, under a second soldier nested in the first.
    GameObject& inner = world.CreateObject("Inner", &outer.body->transform);
    auto& innerAi = inner.AddComponent<Kestrion_AIController>();
    innerAi.enemyType = Kestrion_AIController::Type::SkyDiver;
    GameObject& bone = world.CreateObject("Bone", &inner.transform);
    GameObject& arm = AddHandBuiltBodyPart(world, bone, "Arm", {0, 0, 0}, BodyParts::Body,
                                           kBodyLayer, PartShape::Box);
    GameObject& loose = world.CreateObject("Loose");
    auto& orphan = loose.AddComponent<Kestrion_DamageManager>();
    orphan.bodyPart = BodyParts::Head;
    Step(1);
    auto* receiver = arm.GetComponent<Kestrion_DamageManager>();
    EXPECT_EQ(receiver->aiController.Get(), &innerAi);
    receiver->ApplyDamage(40.0f, kForward, Vec3(0.0f), nullptr, true, false);
    EXPECT_FLOAT_EQ(innerAi.life.currentHealth, 60.0f);
    EXPECT_FLOAT_EQ(outer.Health(), 100.0f);
    EXPECT_FALSE(orphan.aiController);
    // No soldier: nothing happens.
    orphan.ApplyDamage(500.0f, kForward, Vec3(0.0f), nullptr, true, false);
    // A soldier removed under a live receiver: the hit is dropped, not dereferenced.
    world.Destroy(innerAi);
    Step(1);
    receiver->ApplyDamage(40.0f, kForward, Vec3(0.0f), nullptr, true, false);
    EXPECT_FALSE(receiver->aiController);
}

}  // namespace
}  // namespace fc::test
