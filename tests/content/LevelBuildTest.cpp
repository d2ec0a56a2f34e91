// The test level as built scene objects: the tree and its fields, the route
// it forms when a mission controller activates it, its wave managers'
// enemy positions, and the navigation mesh that joins the player's start,
// the cover points and the enemies' places.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/scenes/LevelBuilder.h"
#include "content/scenes/LevelLoader.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitWalker.h"
#include "game/mission/MissionEventLog.h"
#include "game/mission/MissionPlay.h"
#include "tests/game/mission/MissionFixture.h"
#include "tests/support/HandBuiltPlayer.h"
#include "tests/support/MissionObjects.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Loads the shipped level through the real loader. The function returns a value, so it cannot use
// a fatal assertion: if loading fails, that is reported and the test goes on with whatever `level`
// holds.
LevelData Mission01() {
    LevelData level;
    std::vector<std::string> errors;
    bool ok = LoadLevelFile(LevelFilePath("mission01.json"), level, errors);
    EXPECT_TRUE(ok) << (errors.empty() ? "" : errors.front());
    return level;
}

// Compares positions by distance, allowing 1 mm for rounding through the transforms.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                         << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Adds physics and navigation to the mission fixture's world. Tests either build the level alone,
// which leaves it inactive, or call BuildMission, after which the controller has made it active.
class LevelBuildTest : public MissionFixture {
  protected:
    LevelBuildTest() {
        world.AddSystem<PhysicsWorld>();
        nav = &world.AddSystem<NavigationSystem>(world);
    }

    // The gameplay objects the level needs, in one build as a scene load
    // makes them: controller (mission 1 = this level), HUD, player route.
    void BuildMission(const LevelData& data, PathType path) {
        // The player and the level must be linked to the controller before EndBuild. The level is
        // already active when BuildMission returns, without a frame having run, so links made
        // later would come after the controller needed them.
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &AddMissionController(world, path);
        GameObject& player = world.CreateObject("Player");
        gc->FPSMAIN = player;
        input = &player.AddComponent<InputControl>();
        level = &BuildLevel(world, data, nullptr);
        gc->levels.emplace_back(*level);
        world.EndBuild();
    }

    // Whether an agent standing at `from` gets a complete path to `to`.
    NavPathStatus PathStatus(Vec3 from, Vec3 to) {
        GameObject& o = world.CreateObject("Walker");
        o.transform.SetPosition(from);
        NavAgent& agent = o.AddComponent<NavAgent>();
        // The walker has the agent size the level code defines, so its path answers for bodies of
        // that size.
        agent.radius = kLevelAgentRadius;
        agent.height = kLevelAgentHeight;
        agent.SetDestination(to);
        // Gives the path request up to 10 frames. If it is still pending after that, its status is
        // returned as it stands.
        for (int i = 0; i < 10 && agent.PathPending(); ++i) driver.StepFrames(1, kFrame);
        // Read before the object is destroyed, since the agent goes with it. The extra frame
        // afterwards lets the removal take effect before the next walker is made.
        NavPathStatus status = agent.PathStatus();
        world.Destroy(o);
        driver.StepFrames(1, kFrame);
        return status;
    }

    // The world owns what these point to. `gc`, `input` and `level` stay null until a test builds
    // a mission.
    NavigationSystem* nav = nullptr;
    GameController* gc = nullptr;
    InputControl* input = nullptr;
    LevelHandler* level = nullptr;
};

// Builds the level with no mission controller in the world, so nothing activates it and the tree
// can be compared with the file's data as it was made.
TEST_F(LevelBuildTest, TheTreeCarriesTheDataAndWaitsInactive) {
    const LevelData data = Mission01();
    // Starts before the build, so that the last check covers every message the build gives.
    LogCapture log;
    LevelHandler& lh = BuildLevel(world, data, nullptr);
    GameObject& root = lh.GetObject();
    EXPECT_FALSE(root.ActiveSelf()) << "a level waits for the mission controller";
    EXPECT_EQ(root.name, "Level1");
    EXPECT_FALSE(nav->HasNavMesh()) << "built only when the level is activated";
    ASSERT_TRUE(lh.playerStartPos);
    ExpectNear(lh.playerStartPos->transform.Position(), data.playerStart.position, "player start");

    std::vector<CoverPoint*> points;
    // The flag is needed because the whole tree is inactive.
    root.GetComponentsInChildren(points, true);
    ASSERT_EQ(points.size(), 3u);
    // Pairs objects and data by index, which relies on the builder making the points in file
    // order; the priorities play no part until activation.
    for (size_t k = 0; k < points.size(); ++k) {
        const LevelData::CoverPointData& d = data.coverPoints[k];
        const CoverPoint& p = *points[k];
        const std::string at = "cover point " + std::to_string(k + 1);
        EXPECT_FLOAT_EQ(p.prorityIndex, d.prorityIndex) << at;
        EXPECT_EQ(p.isSlideOffset, d.isSlideOffset) << at;
        EXPECT_EQ(p.mainCover.isJump, d.isJump) << at;
        ExpectNear(p.GetTransform().Position(), d.pose.position, at);
        ASSERT_TRUE(p.leftCover.myTransform && p.rightCover.myTransform) << at;
        ExpectNear(p.leftCover.myTransform->transform.Position(), d.leftCover.position,
                   at + " left");
        ExpectNear(p.rightCover.myTransform->transform.Position(), d.rightCover.position,
                   at + " right");
        EXPECT_EQ(p.leftCover.isAvailable, d.leftCover.isAvailable) << at;
        EXPECT_EQ(p.rightCover.isAvailable, d.rightCover.isAvailable) << at;
        EXPECT_EQ(p.rightCover.isJump, d.rightCover.isJump) << at;
    }
    EXPECT_FALSE(points[2]->rightCover.isAvailable)
        << "the test level's last point has no right lean";

    ASSERT_EQ(lh.wavesManagers.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        WavesManager* m = lh.wavesManagers[k].Get();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->GetObject().ActiveSelf()) << "managers wait for their cover point";
        EXPECT_EQ(m->wavesEnemy, data.waveManagers[k].wavesEnemy);
        ASSERT_TRUE(m->spwanPoint);
        ExpectNear(m->spwanPoint->transform.Position(), data.waveManagers[k].spawnPoint.position,
                   "spawn point");
        std::vector<Kestrion_WavesPoint*> positions;
        m->GetObject().GetComponentsInChildren(positions, true);
        EXPECT_EQ(positions.size(), data.waveManagers[k].enemyPositions.size());
    }
    // The managers are compared with the loaded data above. This literal also ties them to the
    // file's content, which a mistake in the loader would otherwise pass unnoticed on both sides.
    EXPECT_EQ(lh.wavesManagers[0]->wavesEnemy, (std::vector<int>{3, 2, 2}));

    std::vector<Handle<GameObject>> targets = LevelTargetPoints(lh);
    ASSERT_EQ(targets.size(), 4u) << "entries 0..N for N cover points";
    ExpectNear(targets[2]->transform.Position(), data.targetPoints[2].position, "target point 2");

    std::vector<BoxCollider*> boxes;
    root.GetComponentsInChildren(boxes, true);
    // The 1 is the ground, which is a box like the walls and buildings.
    EXPECT_EQ(boxes.size(), 1 + data.coverWalls.size() + data.buildings.size());
    // A plain box draws its cube on the collider's object; a dressed one
    // draws its cover's pieces beside it, and neither draws both.
    size_t plain = 0, drawnOnCollider = 0, dressings = 0;
    // Goes over pointers to the two lists, which avoids copying them.
    for (const auto* list : {&data.coverWalls, &data.buildings}) {
        for (const LevelData::Box& b : *list) plain += b.look == LevelData::Look::Plain ? 1 : 0;
    }
    for (BoxCollider* b : boxes) {
        if (b->GetObject().GetComponent<MeshRenderer>() != nullptr) ++drawnOnCollider;
    }
    // The colliders' common parent. A dressing is a sibling of its collider and not a child, so
    // the parent's direct children are the ones to count.
    const Transform& geometry = *boxes.front()->GetObject().transform.Parent();
    for (const Transform* t : geometry.Children()) dressings += t->Owner().name == "CoverDressing";
    EXPECT_EQ(drawnOnCollider, 1 + plain) << "the ground and every plain box";
    // Each box that is neither the ground nor plain must have exactly one dressing in the total.
    EXPECT_EQ(dressings, boxes.size() - 1 - plain);
    EXPECT_GT(dressings, 0u) << "the shipped level dresses its cover";
    std::vector<MeshRenderer*> meshes;
    root.GetComponentsInChildren(meshes, true);
    for (MeshRenderer* m : meshes)
        EXPECT_FALSE(m->isStatic) << "the colliders alone feed the navigation build";
    // gtest evaluates the streamed text only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Entries().empty())
        << "no hook ran while the level is inactive: " << log.Entries().front().text;
}

// Checks the two steps of activation: the mesh is there at once, while the cover points join over
// time. A priority is a delay in tenths of a second, so 5 means 0.5 s and 12 means 1.2 s.
TEST_F(LevelBuildTest, ActivationJoinsCoverPointsByPriorityAndBuildsTheNavMesh) {
    LevelData data = Mission01();
    // File order 5, 0, 12: the route is 0, 5, 12 and the last joins after 1.2 s.
    data.coverPoints[0].prorityIndex = 5.0f;
    data.coverPoints[1].prorityIndex = 0.0f;
    data.coverPoints[2].prorityIndex = 12.0f;
    BuildMission(data, PathType::Free);
    ASSERT_TRUE(level->GetObject().ActiveInHierarchy());
    // Looked at before any frame is run, so the mesh must come from the activation itself and not
    // from a later update.
    NavMeshSurface* surface = level->GetObject().GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->HasMesh());
    EXPECT_GT(surface->PolygonCount(), 0);

    std::vector<CoverPoint*> points;
    level->GetObject().GetComponentsInChildren(points);
    // Just past 0.5 s: priorities 0 and 5 have joined and 12 has not. The route therefore holds
    // the file's second point and then its first.
    driver.RunSeconds(0.56, kFrame);
    ASSERT_EQ(input->coverPoints.size(), 2u);
    EXPECT_EQ(input->coverPoints[0].Get(), points[1]);
    EXPECT_EQ(input->coverPoints[1].Get(), points[0]);
    // Stops 0.02 s before the last point is due. Together with the check 0.04 s later this pins
    // the moment to 1.2 s to within about two frames.
    driver.RunSeconds(0.62, kFrame);  // 1.18 s
    EXPECT_EQ(input->coverPoints.size(), 2u);
    driver.RunSeconds(0.04, kFrame);  // 1.22 s
    ASSERT_EQ(input->coverPoints.size(), 3u) << "priority 12 joins after 1.2 s";
    EXPECT_EQ(input->coverPoints[2].Get(), points[2]);
    for (CoverPoint* p : points) EXPECT_EQ(p->mainCover.myTransform.Get(), &p->GetObject());
}

// The shipped start has a yaw of 0, which would look the same as a player that was not turned at
// all, so the test sets 90.
TEST_F(LevelBuildTest, ThePlayerStartsAtTheLevelStartFacingItsYaw) {
    LevelData data = Mission01();
    data.playerStart.yaw = 90.0f;
    BuildMission(data, PathType::Cover);
    GameObject* player = gc->FPSMAIN.Get();
    ASSERT_NE(player, nullptr);
    // No frame has run yet, so the player must have been placed during the build.
    ExpectNear(player->transform.Position(), data.playerStart.position, "player");
    ExpectNear(player->transform.Forward(), kRight, "a yaw of 90 faces +X");
}

// Goes through the managers one after another, using up each one's positions before it is retired.
// Entry 0 comes last, so with four entries the order is 1, 2, 3, 0.
TEST_F(LevelBuildTest, EachWaveManagerHandsOutItsOwnPositionsFromEntryOneAndNeverTwice) {
    const LevelData data = Mission01();
    BuildMission(data, PathType::Free);
    // Called directly to make the first manager current without running the mission;
    // MoveToNextPoint at the end of each round brings on the next.
    level->OnLevelStart();
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("wave manager " + std::to_string(k + 1));
        WavesManager* m = level->currentWaveManager.Get();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m, level->wavesManagers[k].Get());
        EXPECT_TRUE(m->GetObject().ActiveInHierarchy());
        // The total is the sum over the waves: 3 + 2 + 2 = 7 for the first manager.
        EXPECT_EQ(m->totalNumberOfEnemy, k == 0 ? 7 : k == 1 ? 4 : 3);
        const std::vector<Vec3>& entries = data.waveManagers[k].enemyPositions;
        ASSERT_EQ(m->wavesPoints.size(), entries.size()) << "registered with the current manager";
        // With a single entry, "from entry one" would wrap to entry 0 and the order would show
        // nothing.
        ASSERT_GE(entries.size(), 2u);
        // Entries 1, 2, ... and entry 0 last, each once.
        std::vector<Kestrion_WavesPoint*> order;
        for (size_t n = 0; n < entries.size(); ++n) {
            Kestrion_WavesPoint* p = m->GetEnemyCoverPoint();
            ASSERT_NE(p, nullptr) << "hand-out " << n;
            // The remainder wraps the last hand-out back to entry 0.
            EXPECT_EQ(p, m->wavesPoints[(n + 1) % entries.size()].Get()) << "hand-out " << n;
            ExpectNear(p->GetTransform().Position(), entries[(n + 1) % entries.size()],
                       "hand-out " + std::to_string(n));
            order.push_back(p);
        }
        // Running out gives null, so a caller must be ready to get no position.
        EXPECT_EQ(m->GetEnemyCoverPoint(), nullptr) << "all in use";
        // Clearing `isUsed` is all it takes to give a position back. With just this one free, it
        // must be the next one handed out.
        order[0]->isUsed = false;
        EXPECT_EQ(m->GetEnemyCoverPoint(), order[0]) << "a freed position is handed out again";
        level->MoveToNextPoint();
        // `m` may still be used here because the manager is switched off, not destroyed.
        EXPECT_FALSE(m->GetObject().ActiveSelf()) << "a retired manager is switched off";
    }
}

// Guards the level's layout: a wall or building moved in the file can cut off a place or cover it,
// and the failure then names that place.
TEST_F(LevelBuildTest, TheRouteAndTheEnemiesPlacesAreConnectedOnTheNavMesh) {
    const LevelData data = Mission01();
    BuildMission(data, PathType::Free);
    ASSERT_TRUE(nav->HasNavMesh());
    const Vec3 start = data.playerStart.position;
    std::vector<std::pair<std::string, Vec3>> places;
    for (size_t k = 0; k < data.coverPoints.size(); ++k) {
        const std::string n = "cover point " + std::to_string(k + 1);
        places.push_back({n, data.coverPoints[k].pose.position});
        // A side that is not available is never used as cover, so it does not have to be
        // reachable.
        if (data.coverPoints[k].leftCover.isAvailable)
            places.push_back({n + " left", data.coverPoints[k].leftCover.position});
        if (data.coverPoints[k].rightCover.isAvailable)
            places.push_back({n + " right", data.coverPoints[k].rightCover.position});
    }
    for (size_t k = 0; k < data.waveManagers.size(); ++k) {
        const LevelData::WaveManagerData& w = data.waveManagers[k];
        places.push_back({"spawn point " + std::to_string(k + 1), w.spawnPoint.position});
        for (size_t j = 0; j < w.enemyPositions.size(); ++j) {
            places.push_back(
                {"enemy position " + std::to_string(k + 1) + "." + std::to_string(j + 1),
                 w.enemyPositions[j]});
        }
    }
    for (const auto& [name, at] : places) {
        // On the mesh itself (not merely near it: the path check allows about a metre) ...
        Vec3 onMesh{0.0f};
        // Searches half a metre around the place for the nearest point of the mesh.
        EXPECT_TRUE(nav->SamplePosition(at, {0.5f, 0.5f, 0.5f}, onMesh)) << name;
        // Only the horizontal distance counts, with 5 cm allowed; the height of the mesh over the
        // floor is left out.
        EXPECT_LT(glm::length(Vec2(onMesh.x - at.x, onMesh.z - at.z)), 0.05f)
            << name << " stands off the mesh";
        // ... and reachable from the start.
        EXPECT_EQ(PathStatus(start, at), NavPathStatus::Complete)
            << "from the player start to " << name;
    }
    // Inside a building is not walkable: the path only gets near.
    EXPECT_NE(PathStatus(start, data.buildings[0].position - Vec3(0.0f, 3.0f, 0.0f)),
              NavPathStatus::Complete);
}

// Follows a faulty level through the whole start of a mission: the build gives null, the
// controller gets no level, and running on must neither start nor end a mission.
TEST_F(LevelBuildTest, AnInvalidLevelFileIsReportedAndStartsNoMission) {
    // The test level with its first cover point joining too late.
    std::ifstream in(LevelFilePath("mission01.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The three search texts differ in one digit only, so the length of this one serves for all of
    // them.
    const std::string key = "\"prorityIndex\": 1,";
    ASSERT_NE(text.find(key), std::string::npos);
    // All three priorities have to be raised, because the rule is about the smallest one. With 2
    // or 3 left in place, the route would simply begin with that point.
    text.replace(text.find(key), key.size(), "\"prorityIndex\": 10,");
    text.replace(text.find("\"prorityIndex\": 2,"), key.size(), "\"prorityIndex\": 11,");
    text.replace(text.find("\"prorityIndex\": 3,"), key.size(), "\"prorityIndex\": 12,");
    TempFolder folder;
    const std::string path = folder.File("late_level.json");
    std::ofstream(path) << text;

    LogCapture log;
    world.BeginBuild(world.Scenes().ActiveScene());
    gc = &AddMissionController(world);
    world.CreateObject("Air").AddComponent<AircraftCR>();
    GameObject& player = world.CreateObject("Player");
    gc->FPSMAIN = player;
    input = &player.AddComponent<InputControl>();
    LevelHandler* built = BuildLevelFile(world, path, nullptr);
    // Adds the level only if there is one, so the controller starts with an empty list here.
    if (built != nullptr) gc->levels.emplace_back(*built);
    world.EndBuild();
    // Priorities of 10 to 12 would join after 1.0 to 1.2 s, so 3 s is long enough for a route to
    // form if it wrongly could.
    driver.RunSeconds(3.0, kFrame);

    EXPECT_EQ(built, nullptr);
    EXPECT_TRUE(log.HasErrorContaining(path + ": coverPoints[0].prorityIndex: the smallest"));
    EXPECT_TRUE(log.HasError(path + ": level not loaded; the mission cannot start"));
    EXPECT_FALSE(gc->currentLevel);
    EXPECT_TRUE(input->coverPoints.empty());
    const UIController& hud = *gc->uiController;
    EXPECT_FALSE(ScreenOpen(hud.missionCompleted) || ScreenOpen(hud.missionFailed))
        << "no mission ended";
    EXPECT_TRUE(LeanButtonsShown(hud, false)) << "no cover reached";
    EXPECT_EQ(world.FindFirst<WavesManager>(true), nullptr);
}

// The last argument receives the loaded data, which saves a caller from reading the file a second
// time.
TEST_F(LevelBuildTest, BuildingFromTheFileHandsBackItsData) {
    LevelData data;
    LevelHandler* built =
        BuildLevelFile(world, LevelFilePath("mission01.json"), nullptr, nullptr, &data);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(data.targetPoints.size(), LevelTargetPoints(*built).size());
    // The source is kept as a short path from the levels folder, not as the full path that was
    // passed in.
    EXPECT_EQ(data.sourceFile, "levels/mission01.json");
}

// The whole test level with a running player: the player takes each cover
// point in turn, its waves are cleared by reporting kills the way soldiers
// do, and the last point's hand-over completes the mission.
class LevelPlayTest : public LevelBuildTest {
  protected:
    // Differs from BuildMission in what a mission needs to run on its own: input, sound, the air
    // director, the event log and a complete player. These are made before EndBuild, so they are
    // there when the mission starts.
    void BuildPlayedMission(const LevelData& data) {
        world.AddSystem<InputSystem>();
        AddSoundController();
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &AddMissionController(world);
        world.CreateObject("Air").AddComponent<AircraftCR>();
        world.CreateObject("MissionEvents").AddComponent<MissionEventLog>();
        BuildPlayer();
        level = &BuildLevel(world, data, nullptr);
        gc->levels.emplace_back(*level);
        world.EndBuild();
    }

    void BuildPlayer() { input = AddHandBuiltPlayer(world, *gc).input; }

    bool Completed() const { return ScreenOpen(gc->uiController->missionCompleted); }
};

// The test plays no shots. After each frame a hook looks at where the player is and reports kills
// to the current manager, so what is tested is the progress of the mission: cover, waves, next
// point, end.
TEST_F(LevelPlayTest, TheTestLevelPlaysToMissionComplete) {
    const LevelData data = Mission01();
    BuildPlayedMission(data);
    LogCapture log;
    std::vector<int> reached;  // route index of each point the player settled at
    // Game time of the last reported kill. Starting at 0 also holds back the first one until 1.2 s
    // have passed.
    double lastKill = 0.0;
    MissionPlayHooks hooks;
    // The fatal assertion inside leaves only this call of the lambda; the mission plays on and the
    // failure stays recorded.
    hooks.afterFrame = [&] {
        const double now = world.GetTime().gameTime;
        // After the last point `currentPoint` may lie past the end of the route, so this is
        // settled before it is used as an index below.
        const bool onRoute = input->currentPoint < static_cast<int>(input->coverPoints.size());
        if (input->playerState != PlayerState::Cover || !onRoute) return;
        // The player stays in cover for many frames; comparing with the last entry records each
        // point once per stay.
        if (reached.empty() || reached.back() != input->currentPoint) {
            reached.push_back(input->currentPoint);
            const CoverPoint* at =
                input->coverPoints[static_cast<size_t>(input->currentPoint)].Get();
            ASSERT_NE(at, nullptr) << "route entry " << input->currentPoint;
            EXPECT_LT(
                glm::length(gc->FPSMAIN->transform.Position() - at->GetTransform().Position()),
                1.5f)
                << "settled behind cover point " << input->currentPoint + 1;
        }
        WavesManager* m = level->currentWaveManager.Get();
        // No kill while a wave is still being brought in, and at least 1.2 s between kills. For
        // the first manager's 7 soldiers that makes at least 7.2 s from the first kill to the
        // last.
        if (m == nullptr || m->IsBringingWave() || now - lastKill < 1.2) return;
        // Stops at the manager's total, so frames between the last kill and the change of manager
        // do not report one too many.
        if (m->totalKilledEnemy < m->totalNumberOfEnemy) {
            m->OnEnemyDead();  // what a dying soldier does
            lastKill = now;
        }
    };
    // 240 s is only an upper limit: the 14 kills need about 17 s at their fastest, and the rest
    // leaves room for moving between points and for waves to arrive.
    const MissionPlayResult run = PlayMission(world, 240.0, kFrame, hooks);
    EXPECT_EQ(run.end, MissionEnd::Complete)
        << "mission not complete after " << world.GetTime().gameTime << " s; reached "
        << ::testing::PrintToString(reached);
    EXPECT_TRUE(Completed()) << "the HUD's completion screen was asked for";
    // In route order and without repeats: no point is skipped or taken twice.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(level->levelKilledEnemies, 7 + 4 + 3);
    // The director here has no fleet: each cover point's helicopter wave is
    // asked for once and written off.
    const std::string lost = "AircraftCR: no idle helicopter; ";
    std::vector<std::string> drops, expected;
    for (const LogEntry& e : log.Entries())
        if (e.text.rfind(lost, 0) == 0) drops.push_back(e.text);
    // Only a manager's first wave is asked of the helicopters, so the expected number is its first
    // entry. For the first manager that is 3, giving "3 soldiers lost to the wave".
    for (const LevelData::WaveManagerData& w : data.waveManagers)
        expected.push_back(lost + std::to_string(w.wavesEnemy.at(0)) +
                           " soldiers lost to the wave");
    // Compares whole lists, so an order that was repeated, left out or made out of turn fails.
    EXPECT_EQ(drops, expected) << "one helicopter wave per cover point";
}

}  // namespace
}  // namespace fc::test
