// The player's rocket (flight, hit, damage by the part it touches, passing
// through its owner, removal) and the plain bullet (speed, probe, lifetime).
#include "DamageFixture.h"
#include "content/templates/DamageTemplates.h"
#include "game/enemies/Kestrion_EnemyBullet.h"
#include "game/enemies/RPGRocket.h"
#include "tests/support/HandBuiltPlayer.h"

namespace fc::test {
namespace {

// Tests launch a projectile, let the world run and then look at what is left. Since a hit or the
// lifetime removes the projectile, they follow it through a Handle and read the outcome from
// health, the log and the number of effects.
class ProjectileTest : public DamageFixture {
  protected:
    // A rocket at `from` flying along `dir`.
    RPGRocket& Launch(Vec3 from, Vec3 dir, float damage) {
        // Damage is set after the object is made but before any frame runs, so the rocket never
        // flies with the template's value.
        GameObject& o = world.Instantiate(RocketTemplate(), from, LookRotation(dir));
        RPGRocket& r = *o.GetComponent<RPGRocket>();
        r.damage = damage;
        return r;
    }
    // Returns a number rather than a yes or no, so a test can tell one impact effect from two.
    // Only root objects of the active scene are counted.
    size_t Count(const char* name) {
        size_t n = 0;
        std::vector<GameObject*> roots;
        world.RootsOf(world.Scenes().ActiveScene(), roots);
        for (GameObject* o : roots) n += o->name == name ? 1 : 0;
        return n;
    }
};

TEST_F(ProjectileTest, RocketKillsByTheHeadAndHurtsByTheLeg) {
    struct Case {
        const char* name;
        float height;
        bool dead;
        float health;
    };
    // The same 40 damage is used for both rows: the legs leave 100 - 40 = 60, while the head kills
    // although 40 is less than the health.
    const Case cases[] = {{"head", kHeadHeight, true, 0.0f}, {"legs", kLegsHeight, false, 60.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        LogCapture log;
        Soldier s = AddSoldier(c.name, {x, 0, 0});
        // 12 m at 80 m/s takes 0.15 s, well inside the 0.5 s run.
        Handle<RPGRocket> rocket = Launch({x, c.height, -12.0f}, kForward, 40.0f);
        Run(0.5);
        EXPECT_EQ(s.Dead(), c.dead) << c.name;
        if (!c.dead) {
            EXPECT_FLOAT_EQ(s.Health(), c.health) << c.name;
        }
        EXPECT_FALSE(rocket) << c.name << ": removed on its first collision";
        EXPECT_TRUE(log.HasLine(c.dead ? "Head" : "Legs"))
            << c.name << ": the part it hit is logged";
        EXPECT_EQ(Count("Explosion"), 1u) << c.name;
        // Also clears the effect before the next case, which again expects exactly one.
        Run(3.1);
        EXPECT_EQ(Count("Explosion"), 0u) << c.name << ": the impact effect goes after 3 s";
        x += 10.0f;
    }
}

TEST_F(ProjectileTest, RocketPassesThroughItsOwnerOnlyAndHitsWhatLiesBeyond) {
    // A shooter whose capsule (on a kinematic body, as the player's) holds the
    // launch point, with a soldier 20 m ahead.
    struct Case {
        const char* name;
        bool owned;
        const char* firstHit;
    };
    // The unowned row proves that the capsule really is in the way; without it, the owned row
    // could pass simply because the rocket never touched the shooter.
    const Case cases[] = {{"fired by the shooter", true, "Legs"},
                          {"fired by no one", false, "Shooter"}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        GameObject& shooter = world.CreateObject("Shooter");
        shooter.transform.SetPosition({x, 0, 0});
        AddHandBuiltPlayerCapsule(shooter);
        Soldier s = AddSoldier(c.name, {x, 0, 20});
        Step(1);
        RPGRocket& r = Launch({x, kLegsHeight, 0}, kForward, 30.0f);
        // Has to be set before the next frame: the rocket starts inside the capsule and would
        // otherwise be spent on the shooter.
        if (c.owned) r.owner = shooter;
        Handle<RPGRocket> rocket = r;
        // The 20 m take 0.25 s. The owned rocket then leaves 100 - 30 = 70 health, and the other
        // never gets that far.
        Run(0.5);
        EXPECT_FALSE(rocket);
        EXPECT_TRUE(log.HasLine(c.firstHit));
        EXPECT_EQ(log.HasLine("Shooter"), !c.owned);
        EXPECT_FLOAT_EQ(s.Health(), c.owned ? 70.0f : 100.0f);
        x += 10.0f;
    }
}

TEST_F(ProjectileTest, RocketFliesStraightAtItsSpeedAndIsRemovedAfterItsLifetime) {
    Handle<RPGRocket> rocket = Launch({0, 5, 0}, kRight, 10.0f);
    Step(1);  // started
    Vec3 start = rocket->GetTransform().Position();
    Run(1.0);
    Vec3 moved = rocket->GetTransform().Position() - start;
    // The 2 m margin is a little more than one frame of flight, 80 * 0.02 = 1.6 m.
    EXPECT_NEAR(moved.x, 80.0f, 2.0f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rocket->Speed, 80.0f);
    // Together with the earlier 1.02 s this passes the 5 s lifetime by about 0.1 s.
    Run(4.1);
    EXPECT_FALSE(rocket) << "Lifetime 5 s";
}

TEST_F(ProjectileTest, RocketOnAnObjectWithoutReceiverShowsItsEffectAndGoes) {
    AddWall({0, 1, 10}, {4, 4, 1});
    Soldier off = AddSoldier("Off", {0, 0, 30});  // behind the wall
    Handle<RPGRocket> rocket = Launch({0, 1.7f, 0}, kForward, 500.0f);
    // Long enough for 40 m of flight, so the soldier at 30 m would have been reached and killed by
    // the 500 damage had the wall not stopped the rocket.
    Run(0.5);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(Count("Explosion"), 1u);
    EXPECT_FLOAT_EQ(off.Health(), 100.0f);
}

TEST_F(ProjectileTest, BulletFliesAtMostFourHundredMetresAndStopsAtAWall) {
    GameObject& free = world.Instantiate(EnemyBulletTemplate(), {0, 50, 0}, IdentityRotation());
    Handle<GameObject> bullet = free;
    Step(1);
    Vec3 start = bullet->transform.Position();
    float far = 0.0f;
    // Records the greatest distance seen while the bullet exists. The time limit inside keeps a
    // bullet that is never removed from looping for ever.
    while (bullet) {
        far = std::max(far, glm::length(bullet->transform.Position() - start));
        Step(1);
        ASSERT_LT(world.GetTime().gameTime, 2.5);
    }
    // 400 m in 2 s is 4 m a frame, so the lower bound leaves room for about five frames.
    EXPECT_GT(far, 380.0f);
    EXPECT_LE(far, 400.5f);
    // Compares with the world's clock directly, so this flight must stay the first thing the test
    // does.
    EXPECT_NEAR(world.GetTime().gameTime, 2.0, 0.05);

    // The near face is at z = 36 and the wall is 8 m deep, two frames of flight. The bullet
    // arrives after about 0.2 s, so being gone at 0.5 s cannot be due to its 2 s lifetime.
    AddWall({0, 0, 40}, {4, 4, 8});
    Handle<Kestrion_EnemyBullet> stopped =
        world.Instantiate(EnemyBulletTemplate(), {0, 0, 0}, IdentityRotation())
            .GetComponent<Kestrion_EnemyBullet>();
    Run(0.5);
    EXPECT_FALSE(stopped) << "the probe touched the wall";
}

}  // namespace
}  // namespace fc::test
