// Flight of one sortie: the jet's run and bomb, the helicopter's rope,
// drops and departure, what the helicopter takes for ground, and the
// helicopter that never finds ground.

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "content/templates/DamageTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/mission/WavesManager.h"
#include "tests/game/air/AirFixture.h"

namespace fc::test {
namespace {

// Flies single sorties on a straight line from launch point over attack point to end point and
// measures them frame by frame. MakeLine builds the director for such a line, the director
// launches a jet or a helicopter, and StepUntil advances the world until the aircraft reaches a
// wanted state. A jet goes through RunWay, Attack and Land and parks as None; a helicopter flies
// in, descends in Attack until its probe finds ground, lets soldiers down its rope and leaves. The
// last tests join a wave manager to the flight, to follow soldiers that could not be landed.
class AircraftControllerTest : public AirFixture {
  protected:
    // Launch point at the origin, 40 up; the attack point `attack` below the
    // flight height; the end point `end`.
    AircraftCR& MakeLine(Vec3 attack, Vec3 end) {
        AirAttackOptions options;
        // The parking row lies off the flight line, so a parked aircraft cannot be mistaken for
        // one waiting at the launch point.
        options.directorPosition = {-50.0f, 40.0f, -50.0f};
        options.startAirbase = {0.0f, 40.0f, 0.0f};
        options.endAirbase = end;
        // The timings below rest on this speed: a jet needs 5 s for 300 units, and a helicopter
        // ends its approach at half of it, 30 units a second.
        options.aircraftSpeed = 60.0f;
        AircraftCR& cr = MakeDirector({attack}, options);
        Step(1);
        return cr;
    }

    // Frames until `done` holds (at most `limit`), stepping one at a time.
    template <class Done>
    int StepUntil(Done done, int limit) {
        // Steps before it asks, so a condition that already holds still costs one frame and
        // returns 1.
        for (int n = 1; n <= limit; ++n) {
            Step(1);
            if (done()) return n;
        }
        // Callers assert a result above zero, so running out of frames fails the test at that
        // place.
        return -1;
    }
};

TEST_F(AircraftControllerTest, JetAtSixtyCovers300UnitsInAboutFiveSecondsAndDropsOneBomb) {
    AircraftCR& cr = MakeLine({300.0f, 0.0f, 0.0f}, {420.0f, 40.0f, 0.0f});
    // Set before the launch, so the level read from the engine's audio source further down must
    // have come from here.
    sound->musicVolume = 0.3f;
    cr.Attack();
    AircraftController* jet = cr._aircraftController.Get();
    ASSERT_NE(jet, nullptr);
    const double launched = world.GetTime().gameTime;
    GameObject* turbine = jet->wing.at(0).wingTransform.Get();
    ASSERT_NE(turbine, nullptr);
    const Quat turbineAtLaunch = turbine->transform.LocalRotation();

    ASSERT_GT(StepUntil([&] { return jet->currentState == HeliState::Attack; }, 400), 0);
    EXPECT_NEAR(world.GetTime().gameTime - launched, 5.0, 0.05);
    // Compared exactly: the jet ends its run on the point itself without overshooting, and keeps
    // its flight height of 40 although the attack point lies at 0.
    EXPECT_EQ(jet->GetTransform().Position(), Vec3(300.0f, 40.0f, 0.0f));
    // Arriving and releasing are separate passes, so the bomb appears only with the next step.
    EXPECT_EQ(BombCount(), 0u);
    Step(1);
    EXPECT_EQ(jet->currentState, HeliState::Land);
    EXPECT_EQ(BombCount(), 1u);
    std::vector<BombTag*> bombs;
    world.FindAll(bombs);
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_LT(glm::length(bombs[0]->GetTransform().Position() - Vec3(300.0f, 39.0f, 0.0f)), 1.0f)
        << "released at the drop point below the jet";
    RigidBody* body = bombs[0]->GetObject().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    Step(1);
    EXPECT_NEAR(body->Velocity().z, 15.0f, 0.01f) << "pushed along its forward axis";
    EXPECT_EQ(CountPlayed(SoundType::RocketFire), 1u);
    EXPECT_NE(turbine->transform.LocalRotation(), turbineAtLaunch) << "the turbine spins";
    AudioSource* engine = jet->audioSource.Get();
    ASSERT_NE(engine, nullptr);
    EXPECT_FLOAT_EQ(engine->volume, 0.3f) << "aircraft play at the music level";

    ASSERT_GT(StepUntil([&] { return !jet->GetObject().ActiveSelf(); }, 200), 0);
    // The end point is another 120 units on, which adds 2 s to the 5 s of the first leg.
    EXPECT_NEAR(world.GetTime().gameTime - launched, 7.0, 0.05);
    // The jet parks where its run ended, under the director again but not back at its place in the
    // row.
    EXPECT_EQ(jet->GetTransform().Position(), Vec3(420.0f, 40.0f, 0.0f));
    EXPECT_EQ(jet->GetTransform().Parent(), &cr.GetTransform());
    EXPECT_EQ(jet->currentState, HeliState::None);
    Step(50);
    EXPECT_EQ(BombCount(), 1u) << "exactly one bomb per run";
}

TEST_F(AircraftControllerTest, RopeGrowsATenthPerFrameToAboutFourPointOne) {
    // The slab's top is at y 0 and it spans z 10 to 110, so it lies under the attack point at z 60
    // but not under the launch or end point.
    AddGround({0, -0.5f, 60}, {100, 1, 100});
    AircraftCR& cr = MakeLine({0.0f, 0.0f, 60.0f}, {0.0f, 40.0f, 120.0f});
    cr.DropSoldiers(1);
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);
    GameObject* rope = heli->commandoRope.Get();
    ASSERT_NE(rope, nullptr);
    ASSERT_GT(StepUntil([&] { return heli->currentState == HeliState::Attack; }, 400), 0);
    EXPECT_FLOAT_EQ(rope->transform.LocalScale().y, 0.0f);

    float previous = 0.0f;
    int growing = 0;
    // Sixty frames are more than the growth needs; the 19 left over show that the rope stops by
    // itself.
    for (int n = 0; n < 60; ++n) {
        Step(1);
        const float y = rope->transform.LocalScale().y;
        if (y > previous) {
            EXPECT_NEAR(y - previous, 0.1f, 1e-4f);
            ++growing;
        }
        previous = y;
    }
    // 41 steps of 0.1 from zero make 4.1.
    EXPECT_EQ(growing, 41);
    EXPECT_NEAR(previous, 4.1f, 1e-3f);
    EXPECT_FLOAT_EQ(rope->transform.LocalScale().x, 1.0f);

    ASSERT_GT(StepUntil([&] { return !heli->GetObject().ActiveSelf(); }, 2000), 0);
    // From 4.1 in steps of a tenth, 41 steps reach zero and one more leaves -0.1.
    EXPECT_NEAR(rope->transform.LocalScale().y, -0.1f, 1e-3f) << "reeled in past zero by one step";
}

struct DropCase {
    const char* name;
    // Zero still gives one drop, as the second row expects, so this is no strict upper limit.
    int maxSoldier;
    bool withTemplate;
    int expectedDrops;  // drop events (soldiers spawned when there is a template)
};

// GoogleTest prints a parameter through this overload; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds GetParam to a fixture that already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class HelicopterDropTest : public AircraftControllerTest,
                           public ::testing::WithParamInterface<DropCase> {};

TEST_P(HelicopterDropTest, DropsCommandosTwoSecondsApartThenLeaves) {
    const DropCase c = GetParam();
    AddGround({0, -0.5f, 60}, {100, 1, 100});
    AircraftCR& cr = MakeLine({0.0f, 0.0f, 60.0f}, {0.0f, 40.0f, 120.0f});
    // Cleared before the drop is asked for, so the helicopter goes through its whole timing with
    // nothing to spawn.
    if (!c.withTemplate) cr.soldierTemplate = nullptr;
    cr.DropSoldiers(c.maxSoldier);
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);

    std::vector<double> dropTimes;
    std::vector<std::string> names;
    double leftAt = -1.0;
    // Negative means not seen yet, so only the first frame of each event is recorded.
    double groundAt = -1.0;
    int lastCount = 0;
    // Ends when the helicopter parks; the frame limit keeps one that never leaves from hanging the
    // test, and the check after the loop then fails.
    for (int n = 0; n < 2000 && heli->GetObject().ActiveSelf(); ++n) {
        Step(1);
        if (groundAt < 0.0 && heli->isHit) groundAt = world.GetTime().gameTime;
        // The helicopter's counter rises by a drop even when no soldier is spawned, so drops are
        // timed from it and not from new objects. Its fall back to zero on leaving is not a rise
        // and adds no entry.
        if (heli->currentSoldier > lastCount) {
            dropTimes.push_back(world.GetTime().gameTime);
            if (GameObject* e = heli->enemy.Get()) {
                names.push_back(e->name);
                Kestrion_AIController* ai = e->GetComponent<Kestrion_AIController>();
                ASSERT_NE(ai, nullptr);
                EXPECT_TRUE(e->ActiveSelf());
                EXPECT_EQ(ai->enemyType, Kestrion_AIController::Type::Commando);
                EXPECT_LT(
                    glm::length(e->transform.Position() - heli->commandoRope->transform.Position()),
                    0.01f);
            }
        }
        lastCount = heli->currentSoldier;
        if (leftAt < 0.0 && heli->currentState == HeliState::Land)
            leftAt = world.GetTime().gameTime;
    }
    ASSERT_FALSE(heli->GetObject().ActiveSelf()) << "the helicopter parks again";
    ASSERT_EQ(static_cast<int>(dropTimes.size()), c.expectedDrops);
    // The descent outlasts waitTime, so the first drop is on the pass after ground is found.
    EXPECT_NEAR(dropTimes[0] - groundAt, kFrame, 1e-4);
    for (size_t i = 1; i < dropTimes.size(); ++i) {
        // A wait can end only on a frame, so the gap may run a little past 2 s; the tolerance
        // covers that.
        EXPECT_NEAR(dropTimes[i] - dropTimes[i - 1], 2.0, 0.021) << "drop " << i;
    }
    EXPECT_NEAR(leftAt - dropTimes.back(), 2.0, 0.021) << "leaves waitTime after the last";
    EXPECT_EQ(Commandos().size(), c.withTemplate ? static_cast<size_t>(c.expectedDrops) : 0u);
    if (c.withTemplate) {
        std::vector<std::string> expected;
        for (int i = 0; i < c.expectedDrops; ++i) {
            // Numbering starts at zero, so three drops give Commando00, Commando01 and Commando02.
            expected.push_back(std::string("Commando0") + std::to_string(i));
        }
        EXPECT_EQ(names, expected);
    }
    // Ready for a second sortie from the start.
    EXPECT_EQ(heli->currentSoldier, 0);
    EXPECT_FALSE(heli->isHit);
    EXPECT_FALSE(heli->isDone);
}

INSTANTIATE_TEST_SUITE_P(Drops, HelicopterDropTest,
                         ::testing::Values(DropCase{"Three", 3, true, 3},
                                           DropCase{"ZeroStillDropsOne", 0, true, 1},
                                           DropCase{"NoTemplateKeepsTheTiming", 2, false, 2}),
                         [](const ::testing::TestParamInfo<DropCase>& p) {
                             // GoogleTest builds the test's name from this and accepts only
                             // letters, digits and underscores, which is why the row names have no
                             // spaces.
                             return std::string(p.param.name);
                         });

// Something below the point where the helicopter starts its descent.
struct BelowCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the rows capture nothing; what
    // they need comes in as arguments.
    void (*place)(World& world, Vec3 below);  // `below`: 2 m under the arriving helicopter
    float groundTop;  // the top of what the helicopter should settle over [m]
};

void PrintTo(const BelowCase& c, std::ostream* os) {
    *os << c.name;
}

class HelicopterProbeTest : public AircraftControllerTest,
                            public ::testing::WithParamInterface<BelowCase> {};

TEST_P(HelicopterProbeTest, SettlesAboveGroundOrLevelGeometryOnlyAndDropsFromThere) {
    const BelowCase c = GetParam();
    AddGround({0, -0.5f, 60}, {100, 1, 100});
    AircraftCR& cr = MakeLine({0.0f, 0.0f, 60.0f}, {0.0f, 40.0f, 120.0f});
    LogCapture log;
    cr.DropSoldiers(2);
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);
    ASSERT_GT(StepUntil([&] { return heli->currentState == HeliState::Attack; }, 400), 0);
    ASSERT_EQ(heli->GetTransform().Position(), Vec3(0.0f, 40.0f, 60.0f));
    // Placed only once the helicopter has arrived, 2 m below its height of 40, so that the object
    // is there when the descent begins. A bomb released earlier would already have fallen away.
    c.place(world, {0.0f, 38.0f, 60.0f});

    ASSERT_GT(StepUntil([&] { return heli->isHit; }, 1000), 0);
    const float hover = heli->GetTransform().Position().y;
    // The probe runs before the pass's move: one more step (0.12 m) after the hit.
    EXPECT_LT(hover - c.groundTop, heli->hitDistance);
    // The hit can come up to one descent step of 0.12 m inside the probe's reach, and the move
    // after it takes another 0.12 m. Together that is 0.24 m, just within the 0.25 m allowed.
    EXPECT_GT(hover - c.groundTop, heli->hitDistance - 0.25f);
    ASSERT_TRUE(heli->hit.has_value());
    // Whatever was placed below, the recorded hit must belong to level geometry and not to a body
    // that can move.
    EXPECT_TRUE(heli->hit->collider->IsStaticGeometry());

    ASSERT_GT(StepUntil([&] { return heli->currentSoldier == 1; }, 400), 0);
    GameObject* first = heli->enemy.Get();
    ASSERT_NE(first, nullptr);
    const float dropHeight = first->transform.Position().y - c.groundTop;
    EXPECT_NEAR(dropHeight, heli->hitDistance - 1.0f, 0.2f) << "from the rope, 1 m below the body";
    EXPECT_EQ(heli->GetTransform().Position().y, hover) << "it holds its height";
    // The log line is built from the measured height, so the count below also checks the number
    // the helicopter reports.
    char line[96];
    std::snprintf(line, sizeof line, "Helicopter dropped Commando00 %.1f m above ground",
                  dropHeight);
    EXPECT_EQ(log.CountLine(line), 1u);
    // The counter is back at zero only when the sortie has ended, so both conditions together mean
    // that the second soldier was dropped too.
    ASSERT_GT(
        StepUntil([&] { return heli->currentSoldier == 0 && !heli->GetObject().ActiveSelf(); },
                  2000),
        0);
    EXPECT_EQ(Commandos().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Below, HelicopterProbeTest,
    ::testing::Values(
        // The jet's real bomb, released just under the helicopter: it falls
        // ahead of it, hits the ground and goes off in a debris burst.
        BelowCase{"FallingBomb",
                  [](World& world, Vec3 below) {
                      world.Instantiate(BombTemplate(), below, IdentityRotation());
                  },
                  0.0f},
        // A kinematic body (the player's capsule carries one) parked under the
        // helicopter.
        BelowCase{"KinematicBody",
                  [](World& world, Vec3 below) {
                      GameObject& o = world.CreateObject("Body");
                      o.transform.SetPosition(below);
                      // Kinematic, so gravity does not pull it away and it stays in the
                      // helicopter's path. It still carries a rigid body, so the probe must look
                      // past it to the ground at 0.
                      o.AddComponent<RigidBody>().isKinematic = true;
                      o.AddComponent<CapsuleCollider>();
                  },
                  0.0f},
        // Level geometry other than the ground still holds it.
        BelowCase{"BuildingRoof",
                  [](World& world, Vec3 below) {
                      GameObject& o = world.CreateObject("Building");
                      // A box 12 high centred at 6 stands on the ground with its roof at 12, which
                      // is the height the helicopter has to settle over.
                      o.transform.SetPosition({below.x, 6.0f, below.z});
                      o.AddComponent<BoxCollider>().size = {10.0f, 12.0f, 10.0f};
                  },
                  12.0f}),
    [](const ::testing::TestParamInfo<BelowCase>& p) { return std::string(p.param.name); });

TEST_F(AircraftControllerTest, HelicopterApproachClosesAShareThenFliesAtHalfSpeed) {
    AddGround({0, -0.5f, 100}, {100, 1, 250});
    AircraftCR& cr = MakeLine({0.0f, 0.0f, 100.0f}, {0.0f, 40.0f, 200.0f});
    cr.DropSoldiers(1);
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);
    Step(1);  // RunWay: at the launch point
    ASSERT_EQ(heli->currentState, HeliState::Fly);
    float d = glm::length(heli->targetPosition - heli->GetTransform().Position());
    EXPECT_FLOAT_EQ(d, 100.0f);
    while (heli->currentState == HeliState::Fly) {
        Step(1);
        const float now = glm::length(heli->targetPosition - heli->GetTransform().Position());
        // Further out than 6 units, each frame closes a share of the distance still left, equal to
        // twice the frame time. That is 200 units a second at 100 away but only 12 at 6 away,
        // where the fixed 30 units a second takes over.
        if (d > 6.0f) {
            EXPECT_NEAR(now, d * (1.0f - 2.0f * kFrame), 1e-3f);
        } else {
            // The last step would pass the target, so the distance is held at zero and the
            // helicopter stops exactly on the point.
            EXPECT_NEAR(now, std::max(0.0f, d - 30.0f * kFrame), 1e-3f);
        }
        d = now;
    }
    EXPECT_EQ(heli->GetTransform().Position(), heli->targetPosition);
}

TEST_F(AircraftControllerTest, HelicopterWithoutGroundHoversAndTheWaveCountsItsSoldiersLost) {
    // No ground anywhere: the probe never hits.
    GameObject& wavesObject = world.CreateObject("Waves");
    // Kept inactive while it is set up; starting the level is what brings the wave to life.
    wavesObject.SetActive(false);
    WavesManager& waves = wavesObject.AddComponent<WavesManager>();
    waves.wavesEnemy = {3};
    level->wavesManagers = {waves};
    AircraftCR& cr = MakeLine({0.0f, 0.0f, 60.0f}, {0.0f, 40.0f, 120.0f});
    LogCapture log;
    level->OnLevelStart();  // the wave manager asks for the helicopter drop
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);
    ASSERT_EQ(heli->type, AircraftType::Heli);

    ASSERT_GT(StepUntil([&] { return heli->currentState == HeliState::Attack; }, 400), 0);
    const double hoverFrom = world.GetTime().gameTime;
    // Stops a second short of the limit, and the 2 s that follow end a second beyond it, so the
    // loss has to be reported between the two checks.
    driver.RunSeconds(heli->noGroundLimit - 1.0f, kFrame);
    EXPECT_EQ(waves.totalKilledEnemy, 0) << "not before the bound";
    EXPECT_TRUE(wavesObject.ActiveSelf());

    driver.RunSeconds(2.0, kFrame);
    EXPECT_EQ(waves.totalKilledEnemy, 3);
    EXPECT_FALSE(wavesObject.ActiveSelf()) << "the cover point is cleared";
    EXPECT_EQ(level->levelKilledEnemies, 3);
    EXPECT_EQ(log.CountLine("AircraftCR: helicopter found no ground; 3 soldiers lost to the wave"),
              1u);

    // A minute more would reveal a report that is repeated each time the limit passes.
    driver.RunSeconds(60.0, kFrame);
    EXPECT_EQ(waves.totalKilledEnemy, 3) << "reported once";
    EXPECT_EQ(level->levelKilledEnemies, 3);
    EXPECT_TRUE(heli->GetObject().ActiveSelf()) << "it goes on hovering";
    EXPECT_EQ(heli->currentState, HeliState::Attack);
    EXPECT_EQ(heli->currentSoldier, 0);
    // With no ground to stop it, the helicopter descends from 40 right down to the target point at
    // y 0 and stays there.
    EXPECT_EQ(heli->GetTransform().Position(), cr.targetPoints[0]->transform.Position());
    EXPECT_GT(world.GetTime().gameTime - hoverFrom, 60.0);
}

TEST_F(AircraftControllerTest, HelicopterThatFindsGroundAfterItsSoldiersWereWrittenOffDropsNone) {
    // The first target point lies over a pit; ground only under the second,
    // which the walking wave's bombing run makes the shared attack point.
    AddGround({0, -2.5f, 90}, {20, 1, 20});
    GameObject& wavesObject = world.CreateObject("Waves");
    wavesObject.SetActive(false);
    WavesManager& waves = wavesObject.AddComponent<WavesManager>();
    waves.wavesEnemy = {3, 1};  // no enemy template: the walker is only counted
    level->wavesManagers = {waves};
    AirAttackOptions options;
    options.directorPosition = {-50.0f, 40.0f, -50.0f};
    options.startAirbase = {0.0f, 40.0f, 0.0f};
    options.endAirbase = {0.0f, 40.0f, 120.0f};
    options.aircraftSpeed = 60.0f;
    // The slab spans z 80 to 100 with its top at y -2, so the point at z 90 has ground below it
    // and the one at z 60 has none.
    AircraftCR& cr = MakeDirector({{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 90.0f}}, options);
    Step(1);
    LogCapture log;
    level->OnLevelStart();
    AircraftController* heli = cr._aircraftController.Get();
    ASSERT_NE(heli, nullptr);
    ASSERT_EQ(heli->type, AircraftType::Heli);

    // All three soldiers of the drop are counted as killed while the helicopter is still
    // searching, which lets the wave manager go on to its next wave.
    ASSERT_GT(StepUntil([&] { return waves.totalKilledEnemy == 3; }, 3000), 0);
    EXPECT_FALSE(heli->isHit);
    EXPECT_EQ(log.CountLine("AircraftCR: helicopter found no ground; 3 soldiers lost to the wave"),
              1u);
    ASSERT_GT(StepUntil([&] { return waves.currentWave == 2; }, 100), 0) << "the walking wave";
    EXPECT_EQ(heli->myData->AttackObj, cr.targetPoints[1]) << "the bombing run moved the point";

    // The hovering helicopter follows the attack point in the shared record, so the jet's launch
    // draws it over the slab and its probe hits at last.
    ASSERT_GT(StepUntil([&] { return heli->isHit; }, 1000), 0);
    ASSERT_GT(StepUntil([&] { return !heli->GetObject().ActiveSelf(); }, 1000), 0)
        << "it leaves and parks";
    // The three were already written off. Landing them now would put living enemies into a wave
    // that has counted them as dead.
    EXPECT_EQ(Commandos().size(), 0u) << "no soldier counted twice";
    EXPECT_EQ(heli->currentSoldier, 0);
    EXPECT_TRUE(wavesObject.ActiveSelf()) << "the walker is still alive";

    // The walker has no object that could die, so its death is reported by hand.
    waves.OnEnemyDead();
    Step(2);
    EXPECT_FALSE(wavesObject.ActiveSelf()) << "the cover point completes";
    // Three soldiers lost with the helicopter and one walker.
    EXPECT_EQ(level->levelKilledEnemies, 4);
    EXPECT_EQ(log.CountLine("AircraftCR: helicopter found no ground; 3 soldiers lost to the wave"),
              1u);
}

}  // namespace
}  // namespace fc::test
