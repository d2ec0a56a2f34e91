// Wave managers: wave order and timing, the helicopter and jet calls, the
// hand-over, enemy positions, and cover points joining the route.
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
            world.CreateObject("P" + std::to_string(i), &o.transform).AddComponent<Kestrion_WavesPoint>();
        }
        level->wavesManagers.emplace_back(m);
        return m;
    }

    // A director with one helicopter and one target point. Without physics the
    // helicopter never finds ground, so its soldiers never come: the tests
    // stand in for them with OnEnemyDead, well within its no-ground limit.
    void AddDirector() {
        world.BeginBuild(world.Scenes().ActiveScene());
        GameObject& o = world.CreateObject("Air");
        air = &o.AddComponent<AircraftCR>();
        air->aircrafts = {&helicopter};
        air->totalForce = 1;
        air->aircraftSpeed = 60.0f;
        GameObject& start = world.CreateObject("Start", &o.transform);
        start.transform.SetPosition({0.0f, 40.0f, -100.0f});
        air->startAirbases = start;
        air->endAirbases = start;
        air->targetPoints = {world.CreateObject("Target", &o.transform)};
        world.EndBuild();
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
    EXPECT_EQ(CallRecord::Names(), (std::vector<std::string>{"AircraftCR.DropSoldiers(3)"}));
    EXPECT_EQ(m.currentWave, 1);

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
    EXPECT_EQ(CallRecord::Names().size(), 1u);
    driver.RunSeconds(1.0, kFrame);
    ASSERT_EQ(CallRecord::Calls().size(), 2u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "AircraftCR.Attack()@%.2f", t0 + 2.0);
    EXPECT_EQ(CallRecord::Calls()[1], expected) << "the jet 1 s after the last soldier";
    EXPECT_EQ(m.currentWave, 2);

    Kill(m);  // third kill: the last helicopter soldier; two walkers alive
    EXPECT_EQ(m.enemies.size(), 2u);
    Kill(m);  // fourth: one alive, the last wave comes
    EXPECT_EQ(m.enemies.size(), 3u);
    driver.RunSeconds(2.0, kFrame);
    EXPECT_EQ(m.currentWave, 3);
    EXPECT_EQ(CallRecord::Names().back(), "AircraftCR.Attack()");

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
    const char* line;
};

void PrintTo(const LostDropCase& c, std::ostream* os) {
    *os << c.name;
}

class LostDropTest : public WavesTest, public ::testing::WithParamInterface<LostDropCase> {};

TEST_P(LostDropTest, ADropThatCannotFlyCountsItsSoldiersLostOnceAndThePointCompletes) {
    const LostDropCase c = GetParam();
    WavesManager& m = AddManager({3, 2});
    WavesManager& next = AddManager({1});
    AircraftController* heli = air->aircraftController.at(0).Get();
    ASSERT_NE(heli, nullptr);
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

    // The next point's drop cannot fly either and is written off the same way.
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(next.GetObject().ActiveSelf());
    EXPECT_EQ(level->levelKilledEnemies, 6);
    EXPECT_EQ(CallRecord::Names(),
              (std::vector<std::string>{"AircraftCR.DropSoldiers(3)", "AircraftCR.Attack()",
                                        "AircraftCR.DropSoldiers(1)"}))
        << "each point asks for its drop once";
    driver.RunSeconds(1.0, kFrame);
    EXPECT_EQ(log.CountLine(c.line), 1u) << "once";
    EXPECT_EQ(level->levelKilledEnemies, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, LostDropTest,
    ::testing::Values(
        LostDropCase{"NoIdleHelicopter", true, false,
                     "AircraftCR: no idle helicopter; 3 soldiers lost to the wave"},
        LostDropCase{
            "NoTargetPoint", false, true,
            "AircraftCR: the helicopter has no target point; 3 soldiers lost to the wave"}),
    [](const ::testing::TestParamInfo<LostDropCase>& p) { return std::string(p.param.name); });

TEST_F(WavesTest, PositionsAreHandedOutFromEntryOneAndNeverTwice) {
    WavesManager& m = AddManager({3});
    driver.StepFrames(1, kFrame);
    level->OnLevelStart();
    ASSERT_EQ(m.wavesPoints.size(), 3u) << "positions registered with the current manager";
    std::vector<Kestrion_WavesPoint*> order;
    for (int i = 0; i < 3; ++i) order.push_back(m.GetEnemyCoverPoint());
    EXPECT_EQ(order, (std::vector<Kestrion_WavesPoint*>{m.wavesPoints[1].Get(),
                                                        m.wavesPoints[2].Get(),
                                                        m.wavesPoints[0].Get()}));
    EXPECT_EQ(m.GetEnemyCoverPoint(), nullptr) << "all in use";
    order[0]->isUsed = false;
    EXPECT_EQ(m.GetEnemyCoverPoint(), order[0]);
}

TEST_F(WavesTest, CoverPointsJoinTheRouteByPriority) {
    InputControl& input = world.CreateObject("Player").AddComponent<InputControl>();
    gc->inputControl = input;
    // Built together, as a level's activation creates them.
    world.BeginBuild(world.Scenes().ActiveScene());
    std::vector<CoverPoint*> points;
    for (float priority : {12.0f, 0.0f, 5.0f}) {
        CoverPoint& p = world.CreateObject("Cover").AddComponent<CoverPoint>();
        p.prorityIndex = priority;
        points.push_back(&p);
    }
    world.EndBuild();
    driver.RunSeconds(1.18, kFrame);
    ASSERT_EQ(input.coverPoints.size(), 2u);
    EXPECT_EQ(input.coverPoints[0].Get(), points[1]);
    EXPECT_EQ(input.coverPoints[1].Get(), points[2]);
    driver.RunSeconds(0.04, kFrame);
    ASSERT_EQ(input.coverPoints.size(), 3u) << "priority 12 joins after 1.2 s";
    EXPECT_EQ(input.coverPoints[2].Get(), points[0]);
    EXPECT_EQ(points[0]->mainCover.myTransform.Get(), &points[0]->GetObject());
}

}  // namespace
}  // namespace fc::test
