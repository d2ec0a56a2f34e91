// Hits by body part, death into a pushed ragdoll, and the kill report.
#include <algorithm>

#include "EnemyFixture.h"
#include "tests/support/BodyPartHits.h"

namespace fc::test {
namespace {

// Hits soldiers through their body-part receivers and checks health, kill and head-shot counts,
// and the ragdoll left behind. StandingSoldier gives a started soldier that stays put, and HitPart
// finds the matching receiver and sends the damage the way a weapon hit would arrive. Death takes
// effect inside the hit itself, but the object goes only when the next frame runs. So results are
// read from the controller before stepping, and through a handle or a saved copy afterwards.
class EnemyHitTest : public EnemyFixture {
  protected:
    // A soldier that stands still (state NONE) holding `point`.
    Kestrion_AIController& StandingSoldier(Kestrion_WavesPoint* point = nullptr) {
        Kestrion_AIController& ai = AddSoldier(
            {0.0f, 0.0f, 2.0f}, {}, [](Kestrion_AIController& a) { a.state = State::NONE; });
        if (point != nullptr) {
            point->isUsed = true;
            ai.coverPoint = point;
        }
        // The controller gets its first frame here, after the point is in place, so callers can
        // use its animator and set its health at once.
        driver.StepFrames(1, kFrame);
        return ai;
    }

    // Hits the soldier through the receiver of its `part` collider.
    static void HitPart(Kestrion_AIController& ai, BodyParts part, float damage) {
        Kestrion_DamageManager* receiver = nullptr;
        // Looks at direct children only; if two carried the same part, the later one would be
        // taken.
        for (Transform* c : ai.GetTransform().Children()) {
            auto* r = c->Owner().GetComponent<Kestrion_DamageManager>();
            if (r != nullptr && r->bodyPart == part) receiver = r;
        }
        // A fatal assertion leaves only this helper, not the calling test, which carries on with
        // the soldier unhit.
        ASSERT_NE(receiver, nullptr) << static_cast<int>(part);
        receiver->ApplyDamage(damage, kForward, Vec3(0.0f), Handle<GameObject>(), true, false);
    }
};

// The shared hit table through the game's soldier template; the receiver
// tests run it through a hand-built soldier.
TEST_F(EnemyHitTest, DamageByBodyPartKillsAtZeroAndCountsHeadShots) {
    for (const BodyPartHit& c : kBodyPartHits) {
        SCOPED_TRACE(c.name);
        // The head-shot count is reset for each case, while kills are compared with the count
        // before the hit because the wave's total keeps growing.
        level->headShotKilled = 0;
        const int killsBefore = waves->totalKilledEnemy;
        Kestrion_AIController& ai = StandingSoldier();
        ai.life.currentHealth = c.startHealth;
        Handle<GameObject> soldier = ai.GetObject();
        HitPart(ai, c.part, c.damage);
        EXPECT_FLOAT_EQ(ai.life.currentHealth, c.healthAfter);
        EXPECT_EQ(ai.life.isDead, c.dies);
        EXPECT_EQ(level->headShotKilled, c.headShots);
        EXPECT_EQ(waves->totalKilledEnemy, killsBefore + (c.dies ? 1 : 0));
        EXPECT_TRUE(ai.anim->IsTriggerSet(Kestrion_AIController::_hit));
        EXPECT_TRUE(ai.isAlert);
        driver.StepFrames(1, kFrame);
        // The handle reads null once the object is gone, whereas `ai` is a plain reference and
        // must not be used after a death.
        EXPECT_EQ(soldier.Get() == nullptr, c.dies) << "a dead soldier's object is removed";
        // Survivors are removed too, since the next case puts its soldier on the same spot.
        if (GameObject* left = soldier.Get()) world.Destroy(*left);
        driver.StepFrames(1, kFrame);
    }
}

TEST_F(EnemyHitTest, DeathRunsOnceButEveryHeadHitCounts) {
    Kestrion_WavesPoint& point = AddPoint({3.0f, 0.0f, 3.0f});
    Kestrion_AIController& ai = StandingSoldier(&point);
    const size_t objectsBefore = world.ObjectCount();
    HitPart(ai, BodyParts::Head, 10.0f);
    const size_t withRagdoll = world.ObjectCount();
    // No frame has run since the fatal hit, so the dead soldier's receivers are still there to
    // take two more. Only the head hit may add to a count.
    HitPart(ai, BodyParts::Head, 10.0f);
    HitPart(ai, BodyParts::Body, 10.0f);
    EXPECT_EQ(level->headShotKilled, 2);
    EXPECT_EQ(waves->totalKilledEnemy, 1) << "one kill report";
    EXPECT_GT(withRagdoll, objectsBefore) << "a ragdoll was spawned";
    EXPECT_EQ(world.ObjectCount(), withRagdoll) << "only one ragdoll";
    EXPECT_FALSE(point.isUsed) << "the dead soldier's position is free again";
    const std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(),
                         "sound" + std::to_string(static_cast<int>(SoundType::RandomFire))),
              1);
}

// A ragdoll of two free bodies (a root and its child), 2 kg each, no gravity:
// after one physics step a force F has changed each velocity by F * dt / m.
TEST_F(EnemyHitTest, RagdollBodiesArePushedAlongThePlayerViewForForceFive) {
    // Without gravity, the push is the only thing that can change a body's velocity.
    physics->SetGravity(Vec3(0.0f));
    Template pushed("TestRagdoll", [](GameObject& root) {
        root.AddComponent<RigidBody>().mass = 2.0f;
        GameObject& child = root.GetWorld().CreateObject("Limb", &root.transform);
        child.transform.SetLocalPosition({0.0f, 1.0f, 0.0f});
        child.AddComponent<RigidBody>().mass = 2.0f;
    });
    // Tilted by 25 degrees, the view has a vertical part of about 0.42 in size. The 0.7 expected
    // below therefore shows that the push's height is fixed, and only x and z follow the view.
    gc->playerHead->transform.SetRotation(EulerRotation({-25.0f, 30.0f, 0.0f}));
    const Vec3 f = gc->playerHead->transform.Forward();
    Kestrion_AIController& ai = StandingSoldier();
    // Swapped in before the hit, because the ragdoll is spawned during it.
    ai.life.ragdoll = &pushed;
    ASSERT_FLOAT_EQ(ai.life.force, 5.0f);
    // Copied now, since the soldier is gone after the next frame.
    const Vec3 spot = ai.GetTransform().Position();
    HitPart(ai, BodyParts::Head, 1.0f);
    EXPECT_NEAR(ai.forceDirection.x, f.x, 1e-6f);
    EXPECT_FLOAT_EQ(ai.forceDirection.y, 0.7f);
    EXPECT_NEAR(ai.forceDirection.z, f.z, 1e-6f);
    GameObject* root = world.FindObject("TestRagdoll");
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(glm::length(root->transform.Position() - spot), 0.0f, 1e-5f)
        << "at the soldier's position";
    // A frame exactly one fixed step long gives one physics step, so the force acts for a known
    // time.
    driver.StepFrames(1, world.GetTime().fixedStep);
    const float perKg = world.GetTime().fixedStep / 2.0f;
    // 525 is 0.7 * 750, the fixed height under the same scale. With a step of 0.02 s, for
    // instance, 2 kg would gain 525 * 0.02 / 2 = 5.25 upward.
    const Vec3 expected = Vec3(f.x * 750.0f, 525.0f, f.z * 750.0f) * perKg;
    std::vector<RigidBody*> bodies;
    root->GetComponentsInChildren(bodies);
    ASSERT_EQ(bodies.size(), 2u);
    for (RigidBody* body : bodies) {
        SCOPED_TRACE(body->GetObject().name);
        EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, expected.y, 1e-3f);
        EXPECT_NEAR(body->Velocity().z, expected.z, 1e-3f);
    }
    driver.StepFrames(1, world.GetTime().fixedStep);
    // A force applied again on the second step would have doubled this velocity.
    EXPECT_NEAR(bodies[0]->Velocity().y, expected.y, 1e-3f) << "a force, added once";
    Handle<GameObject> ragdollLeft = *root;
    // Runs a little past 8 s, so the removal cannot fall just after the last frame.
    driver.RunSeconds(8.1, kFrame);
    EXPECT_EQ(ragdollLeft.Get(), nullptr) << "removed 8 s after the death";
}

TEST_F(EnemyHitTest, GameRagdollTemplateSpawnsBodiesThatFall) {
    // Keeps the ragdoll the fixture passes to the soldier template, unlike the test above, so the
    // game's own set of bodies is what spawns.
    Kestrion_AIController& ai = StandingSoldier();
    HitPart(ai, BodyParts::Head, 1.0f);
    GameObject* root = world.FindObject("EnemyRagdoll");
    ASSERT_NE(root, nullptr);
    std::vector<RigidBody*> bodies;
    root->GetComponentsInChildren(bodies);
    EXPECT_EQ(bodies.size(), 5u);
    driver.RunSeconds(0.5, kFrame);
    for (RigidBody* body : bodies) EXPECT_LT(body->GetTransform().Position().y, 2.5f);
}

}  // namespace
}  // namespace fc::test
