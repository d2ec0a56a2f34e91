// Wave managers: wave order and timing, the helicopter and jets they
// launch, the hand-over, and drops that cannot fly.
#include <glm/geometric.hpp>
#include <ostream>

#include "MissionFixture.h"
#include "game/air/AircraftController.h"

namespace fc::test {
namespace {

class WavesTest : public MissionFixture {
  protected:
    WavesTest()
        : soldier("Soldier", [](GameObject& root) {
              root.transform.SetLocalRotation(EulerRotation({0.0f, 180.0f, 0.0f}));
          }) {
        GameObject& gcObject = world.CreateObject("GameController");
        gc = &gcObject.AddComponent<GameController>();
        AddDirector();
        GameObject& levelObject = world.CreateObject("Level");
        level = &levelObject.AddComponent<LevelHandler>();
        spawn = &world.CreateObject("Spawn", &levelObject.transform);
        spawn->transform.SetPosition({5.0f, 0.0f, 30.0f});
        gc->currentLevel = level;
    }

    WavesManager& AddManager(std::vector<int> waves, int positions = 3) {
        GameObject& o = world.CreateObject("Waves" + std::to_string(level->wavesManagers.size()),
                                           &level->GetTransform());
        o.SetActive(false);
        WavesManager& m = o.AddComponent<WavesManager>();
        m.wavesEnemy = std::move(waves);
        m.enemyTemplate = &soldier;
        m.spwanPoint = *spawn;
        for (int i = 0; i < positions; ++i) {
            world.CreateObject("P" + std::to_string(i), &o.transform)
                .AddComponent<Kestrion_WavesPoint>();
        }
        level->wavesManagers.emplace_back(m);
        return m;
    }

    // A director with a fleet of one helicopter and two jets (Fleet(0) to
    // Fleet(2)) and a target point for each of the first two cover points.
    // Without physics the helicopter never finds ground, so its soldiers never
    // come: the tests stand in for them with OnEnemyDead, well within its
    // no-ground limit.
    void AddDirector() {
        world.BeginBuild(world.Scenes().ActiveScene());
        GameObject& o = world.CreateObject("Air");
        air = &o.AddComponent<AircraftCR>();
        air->aircrafts = {&helicopter, &jet, &jet};
        air->totalForce = 3;
        air->aircraftSpeed = 60.0f;
        GameObject& start = world.CreateObject("Start", &o.transform);
        start.transform.SetPosition({0.0f, 40.0f, -100.0f});
        air->startAirbases = start;
        air->endAirbases = start;
        for (Vec3 at : {Vec3{0.0f, 0.0f, 60.0f}, Vec3{20.0f, 0.0f, 90.0f}}) {
            GameObject& target = world.CreateObject("Target", &o.transform);
            target.transform.SetPosition(at);
            air->targetPoints.emplace_back(target);
        }
        world.EndBuild();
        for (size_t i = 0; i < 3; ++i) parked.push_back(Fleet(i).GetTransform().Position());
    }

    AircraftController& Fleet(size_t i) { return *air->aircraftController.at(i).Get(); }

    // Distance across the ground (x and z) from aircraft `i` to target point `point`.
    float GroundDistance(size_t i, size_t point) {
        const Vec3 a = Fleet(i).GetTransform().Position();
        const Vec3 b = air->targetPoints.at(point)->transform.Position();
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }

    // Aircraft `i` has taken off for target point `point`: active, off the
    // director, gone from its parking place and headed for the point.
    ::testing::AssertionResult LaunchedToward(size_t i, size_t point) {
        const AircraftController& c = Fleet(i);
        const Vec3 goal = air->targetPoints.at(point)->transform.Position();
        if (!c.GetObject().ActiveSelf()) return ::testing::AssertionFailure() << "still parked";
        if (c.GetTransform().Parent() != nullptr)
            return ::testing::AssertionFailure() << "still under the director";
        if (c.GetTransform().Position() == parked[i])
            return ::testing::AssertionFailure() << "still at its parking place";
        if (c.targetPosition.x != goal.x || c.targetPosition.z != goal.z)
            return ::testing::AssertionFailure()
                   << "headed for (" << c.targetPosition.x << ", " << c.targetPosition.z
                   << ") instead of target point " << point;
        return ::testing::AssertionSuccess();
    }

    // Steps frames until aircraft `i` is active: the game time of that frame,
    // or -1 after `seconds`.
    double RunUntilLaunched(size_t i, double seconds) {
        for (int n = 0; n * static_cast<double>(kFrame) < seconds; ++n) {
            driver.StepFrames(1, kFrame);
            if (Fleet(i).GetObject().ActiveSelf()) return world.GetTime().gameTime;
        }
        return -1.0;
    }

    // Kills one live soldier the way a dying soldier reports it.
    void Kill(WavesManager& m) {
        for (auto& e : m.enemies) {
            if (GameObject* o = e.Get(); o != nullptr && !o->IsDestroyPending()) {
                world.Destroy(*o);
                break;
            }
        }
        m.OnEnemyDead();
    }

    Template soldier;
    Template helicopter{"Helicopter", [](GameObject& root) {
                            root.AddComponent<AircraftController>().type = AircraftType::Heli;
                        }};
    Template jet{"Jet", [](GameObject& root) {
                     root.AddComponent<AircraftController>().type = AircraftType::F16;
                 }};
    std::vector<Vec3> parked;  // of the fleet, as built
    GameController* gc = nullptr;
    AircraftCR* air = nullptr;
    LevelHandler* level = nullptr;
    GameObject* spawn = nullptr;
};

TEST_F(WavesTest, ThreeTwoTwoBringsHelicopterThenWalkingWavesEachFollowedByAJet) {
    WavesManager& m = AddManager({3, 2, 2});
    driver.StepFrames(1, kFrame);
    level->OnLevelStart();
    EXPECT_EQ(m.totalNumberOfEnemy, 7);
    EXPECT_TRUE(LaunchedToward(0, 0)) << "the helicopter to the first point";
    ASSERT_TRUE(Fleet(0).myData);
    EXPECT_EQ(Fleet(0).myData->maxSoldier, 3) << "with the first wave";
    EXPECT_FALSE(Fleet(1).GetObject().ActiveSelf() || Fleet(2).GetObject().ActiveSelf())
        << "no jet yet";
    EXPECT_EQ(m.currentWave, 1);
    const float approach = GroundDistance(0, 0);

    m.OnEnemyDead();  // first helicopter soldier
    EXPECT_TRUE(m.enemies.empty()) << "three brought, two alive: not yet";
    double t0 = world.GetTime().gameTime;
    m.OnEnemyDead();  // second: exactly one of the brought is alive
    ASSERT_EQ(m.enemies.size(), 1u) << "the first walker appears at once";
    GameObject* first = m.enemies[0].Get();
    EXPECT_NEAR(first->transform.Position().z, 30.0f, 1e-4f);
    EXPECT_NEAR(EulerAngles(first->transform.Rotation()).y, 180.0f, 1e-3f)
        << "with the template's own rotation";
    driver.RunSeconds(1.0, kFrame);
    EXPECT_EQ(m.enemies.size(), 2u) << "one soldier per second";
    EXPECT_FALSE(Fleet(1).GetObject().ActiveSelf()) << "no jet while the wave arrives";
    EXPECT_LT(GroundDistance(0, 0), approach - 10.0f) << "the helicopter closes in on its point";
    EXPECT_NEAR(RunUntilLaunched(1, 1.5), t0 + 2.0, 1e-3) << "the jet 1 s after the last soldier";
    EXPECT_TRUE(LaunchedToward(1, 1)) << "to the next cover point";
    EXPECT_FALSE(Fleet(2).GetObject().ActiveSelf()) << "one jet a wave";
    EXPECT_EQ(m.currentWave, 2);
    const float jetApproach = GroundDistance(1, 1);

    Kill(m);  // third kill: the last helicopter soldier; two walkers alive
    EXPECT_EQ(m.enemies.size(), 2u);
    Kill(m);  // fourth: one alive, the last wave comes
    EXPECT_EQ(m.enemies.size(), 3u);
    driver.RunSeconds(2.0, kFrame);
    EXPECT_EQ(m.currentWave, 3);
    EXPECT_LT(GroundDistance(1, 1), jetApproach - 10.0f) << "the first jet flies on to its point";
    EXPECT_TRUE(LaunchedToward(2, 1)) << "the second jet after the last wave";

    for (int i = 0; i < 3; ++i) Kill(m);
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(m.totalKilledEnemy, 7);
    EXPECT_EQ(level->currentWaveIndex, 1);
    EXPECT_FALSE(m.GetObject().ActiveSelf()) << "the seventh kill hands over and retires it";
    EXPECT_EQ(level->levelKilledEnemies, 7);
}

TEST_F(WavesTest, KillsDuringAnArrivingWaveStillBringTheRestAndHandOver) {
    // Left to us: kills that run ahead of a wave still arriving must not stall the point.
    WavesManager& m = AddManager({2, 2, 1});
    driver.StepFrames(1, kFrame);
    level->OnLevelStart();
    m.OnEnemyDead();  // one helicopter soldier left: the first walker comes
    ASSERT_TRUE(m.IsBringingWave());
    m.OnEnemyDead();  // the last helicopter soldier, while the wave arrives
    Kill(m);          // the first walker too
    driver.RunSeconds(3.5, kFrame);
    EXPECT_EQ(m.currentWave, 3) << "the last wave came after the second walker arrived";
    EXPECT_EQ(m.GetRemainingEnemy(), 2);
    Kill(m);
    Kill(m);
    driver.StepFrames(2, kFrame);
    EXPECT_EQ(m.totalKilledEnemy, 5);
    EXPECT_FALSE(m.GetObject().ActiveSelf()) << "handed over";
}

TEST_F(WavesTest, SingleWaveAndEmptyWaveList) {
    WavesManager& four = AddManager({4});
    WavesManager& none = AddManager({});
    driver.StepFrames(1, kFrame);
    LogCapture log;
    level->OnLevelStart();
    for (int i = 0; i < 3; ++i) four.OnEnemyDead();
    EXPECT_EQ(level->currentWaveIndex, 1);
    four.OnEnemyDead();  // the fourth kill hands over to the empty manager
    EXPECT_TRUE(log.HasError("Please insert Enemy in Waves list..."));
    EXPECT_TRUE(none.GetObject().ActiveSelf());
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(none.GetObject().ActiveSelf()) << "which hands over on its first pass, a frame on";
    EXPECT_EQ(level->currentWaveIndex, 2);
}

struct LostDropCase {
    const char* name;
    bool helicopterBusy;  // the only helicopter is still out on a sortie
    bool noTargetPoint;
    const char* line;      // for the first point's three soldiers
    const char* nextLine;  // for the next point's one
};

void PrintTo(const LostDropCase& c, std::ostream* os) {
    *os << c.name;
}

class LostDropTest : public WavesTest, public ::testing::WithParamInterface<LostDropCase> {};

TEST_P(LostDropTest, ADropThatCannotFlyCountsItsSoldiersLostOnceAndThePointCompletes) {
    const LostDropCase c = GetParam();
    WavesManager& m = AddManager({3, 2});
    WavesManager& next = AddManager({1});
    AircraftController* heli = &Fleet(0);
    heli->GetObject().SetActive(c.helicopterBusy);
    if (c.noTargetPoint) air->targetPoints.clear();
    driver.StepFrames(1, kFrame);
    LogCapture log;
    level->OnLevelStart();
    EXPECT_EQ(m.totalKilledEnemy, 0) << "counted a frame later, not inside the level's start";
    EXPECT_EQ(level->currentWaveIndex, 1);

    driver.StepFrames(1, kFrame);
    EXPECT_EQ(m.totalKilledEnemy, 3);
    EXPECT_EQ(log.CountLine(c.line), 1u);
    EXPECT_EQ(m.enemies.size(), 1u) << "the walking wave comes as if they had died";
    driver.RunSeconds(2.0, kFrame);
    Kill(m);
    Kill(m);
    EXPECT_FALSE(m.GetObject().ActiveSelf()) << "the cover point completes";
    EXPECT_EQ(level->levelKilledEnemies, 5);
    EXPECT_TRUE(next.GetObject().ActiveSelf());
    EXPECT_EQ(heli->GetObject().ActiveSelf(), c.helicopterBusy) << "nothing took off";
    if (c.noTargetPoint) {
        EXPECT_FALSE(Fleet(1).GetObject().ActiveSelf()) << "nor did the walking wave's jet";
        EXPECT_TRUE(log.HasErrorContaining("no target point for wave index 1"));
    } else {
        EXPECT_TRUE(LaunchedToward(1, 1)) << "the walking wave's jet flies";
    }

    // The next point's drop cannot fly either and is written off the same way.
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(next.GetObject().ActiveSelf());
    EXPECT_EQ(level->levelKilledEnemies, 6);
    EXPECT_EQ(log.CountLine(c.nextLine), 1u) << "each point asks for its drop once";
    EXPECT_FALSE(Fleet(2).GetObject().ActiveSelf()) << "a point of one wave sends no jet";
    driver.RunSeconds(1.0, kFrame);
    EXPECT_EQ(log.CountLine(c.line), 1u) << "once";
    EXPECT_EQ(log.CountLine(c.nextLine), 1u) << "once";
    EXPECT_EQ(level->levelKilledEnemies, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, LostDropTest,
    ::testing::Values(
        LostDropCase{"NoIdleHelicopter", true, false,
                     "AircraftCR: no idle helicopter; 3 soldiers lost to the wave",
                     "AircraftCR: no idle helicopter; 1 soldiers lost to the wave"},
        LostDropCase{
            "NoTargetPoint", false, true,
            "AircraftCR: the helicopter has no target point; 3 soldiers lost to the wave",
            "AircraftCR: the helicopter has no target point; 1 soldiers lost to the wave"}),
    [](const ::testing::TestParamInfo<LostDropCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fc::test
