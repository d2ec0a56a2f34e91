// Firing at the player: range, the delayed damage, shots into cover, and the
// clip cycle between positions.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace fc::test {
namespace {

// Puts soldiers in front of the fixture's player and checks when they shoot, what a shot costs and
// how clips drive the state changes. Gunner starts a soldier directly in FIRE for the single-shot
// tests, while the clip test lets one walk its positions from IDLE. ShotsFired turns the
// controller's clip and ammo counters into one running total that the tests compare. Tests that
// loop over cases remove each soldier and step a frame before the next, so just one gun is ever
// aimed at the player.
class EnemyFiringTest : public EnemyFixture {
protected:
    // A soldier at `at` that starts firing at once (no position needed).
    Kestrion_AIController& Gunner(Vec3 at, EnemySoldierTuning tuning = {}) {
        // The state is set before the controller's first frame, so the soldier skips the walk and
        // the reload that normally come before firing.
        return AddSoldier(at, tuning, [](Kestrion_AIController& a) { a.state = State::FIRE; });
    }
    // currentClip counts emptied clips and currentAmmo the shots used from the present one: with 3
    // per clip, clip 1 and ammo 2 make 5. The total still rises by one when a clip runs out, going
    // from 0 * 3 + 2 to 1 * 3 + 0.
    int ShotsFired(const Kestrion_AIController& ai) const { return ai.currentClip * ai.ammoSize + ai.currentAmmo; }
};

struct RangeCase {
    float bulletRange;
    bool fires;
};

// The player stands 15 m away, off the soldier's initial line of fire.
TEST_F(EnemyFiringTest, PlayerBeyondBulletRangeIsNeitherShotNorAimedAt) {
    // The offset (9, 0, -12) is exactly 15 long, since 81 + 144 = 225, so the two ranges fall 0.1
    // either side of it.
    const RangeCase cases[] = {{14.9f, false}, {15.1f, true}};
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.bulletRange);
        EnemySoldierTuning tuning;
        tuning.bulletRange = c.bulletRange;
        Kestrion_AIController& ai = Gunner(kPlayerAt + Vec3(9.0f, 0.0f, -12.0f), tuning);
        Handle<GameObject> soldier = ai.GetObject();
        const float before = player->hitPoints;
        driver.RunSeconds(3.0, kFrame);
        EXPECT_EQ(ShotsFired(ai) > 0, c.fires);
        EXPECT_EQ(player->hitPoints < before, c.fires);
        const Quat turned = ai.GetTransform().Rotation();
        // The dot product with the identity is the cosine of half the turn, so 0.9999 lets through
        // about 1.6 degrees of drift. The absolute value is needed because q and -q are the same
        // rotation.
        const bool aimed = std::abs(glm::dot(turned, IdentityRotation())) < 0.9999f;
        EXPECT_EQ(aimed, c.fires) << "turns toward the player only in range";
        EXPECT_EQ(ai.spawnPoint->transform.LocalRotation() != IdentityRotation(), c.fires);
        world.Destroy(*soldier);
        driver.StepFrames(1, kFrame);
    }
}

struct ShotCase {
    const char* name;
    bool coverBetween;
    float damageTaken;
};

TEST_F(EnemyFiringTest, ShotHurtsThePlayerExactlyPointThreeSecondsLaterUnlessCoverTakesIt) {
    const ShotCase cases[] = {{"open", false, 10.0f}, {"cover", true, 0.0f}};
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* cover = nullptr;
        // Stands halfway between the soldier at z = 5 and the player at z = 15, reaching from the
        // floor to 2 m, above the player's head at 1.6 m.
        if (c.coverBetween) cover = &AddBox(world.CreateObject("Cover"), "Crate", {0.0f, 1.0f, 10.0f}, {3.0f, 2.0f, 0.5f});
        Kestrion_AIController& ai = Gunner({0.0f, 0.0f, 5.0f});
        Handle<GameObject> soldier = ai.GetObject();
        const float before = player->hitPoints;
        ASSERT_GT(RunUntil([&] { return ShotsFired(ai) == 1; }, 50), 0);
        const double shotAt = Now();
        EXPECT_TRUE(ai.muzzleFlash->ActiveSelf());
        EXPECT_TRUE(ai.bulletTracer->ActiveSelf());
        // Stops at the damage or at 0.3 s, whichever comes first. Damage that came early would end
        // the wait early and fail the time check below; behind cover the clock alone ends it.
        RunUntil([&] { return Now() >= shotAt + 0.3 - 1e-6 || player->hitPoints < before; }, 100);
        if (c.damageTaken > 0.0f) {
            EXPECT_NEAR(Now() - shotAt, 0.3, 0.021) << "damage lands in the first frame 0.3 s on";
        }
        // One more frame, so a hit due right at 0.3 s is in before health is compared, and a hit
        // that wrongly passed the cover would show.
        driver.StepFrames(1, kFrame);
        EXPECT_FLOAT_EQ(before - player->hitPoints, c.damageTaken);
        EXPECT_EQ(ShotsFired(ai), 1) << "the shot is spent either way";
        EXPECT_FALSE(ai.muzzleFlash->ActiveSelf());
        world.Destroy(*soldier);
        // The crate is a child of the "Cover" object, so the parent is what has to go.
        if (cover != nullptr) world.Destroy(cover->transform.Parent()->Owner());
        driver.StepFrames(1, kFrame);
    }
}

TEST_F(EnemyFiringTest, ShotIntoNothingIsNotFired) {
    Kestrion_AIController& ai = Gunner({0.0f, 0.0f, 5.0f});
    // With no layers in the mask the shot can meet nothing, and then neither ammunition nor the
    // player's health may change.
    ai.hitLayerMask = 0;
    driver.RunSeconds(3.0, kFrame);
    EXPECT_EQ(ShotsFired(ai), 0);
    EXPECT_FALSE(ai.anim->GetBool(Kestrion_AIController::_shoot) && ai.hitCollider);
    EXPECT_FLOAT_EQ(player->hitPoints, 1e6f);
}

// Default clips (3 shots, 3 clips): on arrival at the first position the
// soldier reloads before each of 3 bursts of 3, then moves; at every later
// position it reloads and fires one burst.
TEST_F(EnemyFiringTest, ClipCycleWithDefaults) {
    AddPoint({-3.0f, 0.0f, 3.0f});
    AddPoint({3.0f, 0.0f, 3.0f});
    AddPoint({0.0f, 0.0f, 5.0f});
    EnemySoldierTuning tuning;
    tuning.fireRate = 0.3f;
    tuning.reloadTime = 0.4f;
    Kestrion_AIController& ai = AddSoldier({0.0f, 0.0f, 0.0f}, tuning);
    ASSERT_EQ(ai.ammoSize, 3);
    ASSERT_EQ(ai.clipSize, 3);
    std::vector<State> states{ai.state};
    std::vector<int> burst;  // shots fired in each FIRE stretch
    int lastShots = 0;
    // Seventeen states take in the opening IDLE, three positions and the IDLE after the last one.
    // The frame cap ends the loop if the cycle stalls.
    for (int frame = 0; frame < 4000 && states.size() < 17; ++frame) {
        driver.StepFrames(1, kFrame);
        const int shots = ShotsFired(ai);
        // A clip's last shot and the state change it causes share a frame.
        if (shots != lastShots && !burst.empty()) burst.back() += shots - lastShots;
        lastShots = shots;
        if (ai.state != states.back()) {
            states.push_back(ai.state);
            // Opened only after this frame's shots were added above, so a burst counts what is
            // fired from the next frame on.
            if (ai.state == State::FIRE) burst.push_back(0);
        }
    }
    using S = State;
    const std::vector<State> expected{S::IDLE, S::RUN,  S::RELOAD, S::FIRE, S::RELOAD, S::FIRE,
                                      S::RELOAD, S::FIRE, S::IDLE, S::RUN, S::RELOAD, S::FIRE,
                                      S::IDLE, S::RUN,  S::RELOAD, S::FIRE, S::IDLE};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(burst, (std::vector<int>{3, 3, 3, 3, 3}));
    // Three clips at the first position and one at each of the next two.
    EXPECT_EQ(ai.currentClip, 5) << "never reset";
}

}  // namespace
}  // namespace fc::test
