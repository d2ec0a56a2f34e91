// The body-part receiver: which soldier it finds, and that each part hands
// its hit on unchanged for the soldier to scale.
#include "DamageFixture.h"

namespace fc::test {
namespace {

class ReceiverTest : public DamageFixture {};

TEST_F(ReceiverTest, EachPartHandsItsHitToTheSoldier) {
    struct Case {
        const char* name;
        BodyParts part;
        float damage;
        bool dead;
        float health;  // when alive
    };
    const Case cases[] = {
        {"head at full health", BodyParts::Head, 1.0f, true, 0.0f},
        {"body by exactly the health", BodyParts::Body, 100.0f, true, 0.0f},
        {"body just short", BodyParts::Body, 99.5f, false, 0.5f},
        {"legs", BodyParts::Legs, 30.0f, false, 70.0f},
    };
    for (const Case& c : cases) {
        Soldier s = AddSoldier(c.name, {0, 0, 0});
        Step(1);
        GameObject* part = c.part == BodyParts::Head ? s.head.Get()
                           : c.part == BodyParts::Body ? s.body.Get()
                                                       : s.legs.Get();
        auto* receiver = part->GetComponent<Kestrion_DamageManager>();
        ASSERT_EQ(receiver->aiController.Get(), s.ai.Get()) << c.name;
        EXPECT_EQ(receiver->myTransform.Get(), part) << c.name;
        receiver->ApplyDamage(c.damage, kForward, Vec3(0.0f), nullptr, true, false);
        EXPECT_EQ(s.ai->life.isDead, c.dead) << c.name;
        if (!c.dead) {
            EXPECT_FLOAT_EQ(s.Health(), c.health) << c.name;
        }
        Step(1);
        EXPECT_EQ(static_cast<bool>(s.ai), !c.dead) << c.name << ": a dead soldier's object goes";
    }
}

TEST_F(ReceiverTest, FindsTheNearestSoldierAboveAndIgnoresHitsWithoutOne) {
    Soldier outer = AddSoldier("Outer", {0, 0, 0});
    // A part two levels down, under a second soldier nested in the first.
    GameObject& inner = world.CreateObject("Inner", &outer.body->transform);
    auto& innerAi = inner.AddComponent<Kestrion_AIController>();
    innerAi.enemyType = Kestrion_AIController::Type::SkyDiver;
    GameObject& bone = world.CreateObject("Bone", &inner.transform);
    GameObject& arm = AddPart(bone, "Arm", {0, 0, 0}, BodyParts::Body, kBodyLayer, false);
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
    orphan.ApplyDamage(500.0f, kForward, Vec3(0.0f), nullptr, true, false);  // no soldier: nothing happens
    // A soldier removed under a live receiver: the hit is dropped, not dereferenced.
    world.Destroy(innerAi);
    Step(1);
    receiver->ApplyDamage(40.0f, kForward, Vec3(0.0f), nullptr, true, false);
    EXPECT_FALSE(receiver->aiController);
}

}  // namespace
}  // namespace fc::test
