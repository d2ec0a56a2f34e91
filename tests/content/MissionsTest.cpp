// The twenty shipped missions: every level file passes the validator and is
// a place one can fight in (cover in front of the player's positions,
// soldiers behind crates that hide their bodies but not their heads, air
// attacks over open ground), soldiers and enemy tuning grow from mission 1
// to 20, each mission plays its own level in its own environment however it
// is started, and the scripted player wins each one with the default gun,
// careful and aggressive, while a player who never fires loses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/LevelLoader.h"
#include "content/templates/EnemySoldierTuning.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/menu/MainMenuController.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionPlay.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputControl.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Game time a mission may take; the longest takes under two minutes.
constexpr double kMissionSeconds = 300.0;
constexpr float kAgentRadius = 0.4f;
constexpr float kEyeHeight = 1.6f;  // soldier's and standing player's, for sight lines
constexpr float kCrouchedHead = 1.0f;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

LevelData LoadMission(int mission) {
    LevelData level;
    std::vector<std::string> errors;
    const std::string path = MissionLevelFiles()[static_cast<size_t>(mission - 1)];
    EXPECT_TRUE(LoadLevelFile(path, level, errors)) << Joined(errors);
    return level;
}

// ---------------------------------------------------------------- geometry

// A box in its own frame: centre, turn about +Y and half edges.
struct Extent {
    Vec3 centre;
    Quat turn;
    Vec3 half;
    float Top() const { return centre.y + half.y; }
    float Bottom() const { return centre.y - half.y; }
    Vec3 Local(Vec3 p) const { return glm::conjugate(turn) * (p - centre); }
};

Extent ExtentOf(const LevelData::Box& b) {
    return {b.position, AngleAxis(b.yaw, kUp), 0.5f * b.size};
}

// Whether the segment p-q passes through the box.
bool SegmentHits(Vec3 p, Vec3 q, const Extent& e) {
    const Vec3 a = e.Local(p);
    const Vec3 d = e.Local(q) - a;
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (std::fabs(a[axis]) > e.half[axis]) return false;
            continue;
        }
        float u = (-e.half[axis] - a[axis]) / d[axis];
        float v = (e.half[axis] - a[axis]) / d[axis];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Horizontal distance from `p` to the box's footprint (0 inside).
float GapTo(Vec3 p, const Extent& e) {
    const Vec3 l = e.Local(p);
    const float dx = std::max(std::fabs(l.x) - e.half.x, 0.0f);
    const float dz = std::max(std::fabs(l.z) - e.half.z, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<Extent> AllBoxes(const LevelData& level) {
    std::vector<Extent> boxes;
    for (const auto& b : level.coverWalls) boxes.push_back(ExtentOf(b));
    for (const auto& b : level.buildings) boxes.push_back(ExtentOf(b));
    return boxes;
}

bool SightClear(Vec3 from, Vec3 to, const std::vector<Extent>& boxes) {
    for (const Extent& e : boxes) {
        if (SegmentHits(from, to, e)) return false;
    }
    return true;
}

bool OnTheGround(Vec3 p, const LevelData& level) {
    const Extent g = ExtentOf(level.ground);
    return std::fabs(p.y - g.Top()) < 0.05f && GapTo(p, g) == 0.0f;
}

// The standing room of a soldier or the player at `p`: on the ground and
// clear of every box by the agent's radius.
void ExpectStandingRoom(Vec3 p, const LevelData& level, const std::vector<Extent>& boxes,
                        const std::string& what) {
    EXPECT_TRUE(OnTheGround(p, level)) << what << " is not on the ground";
    for (const Extent& e : boxes) {
        EXPECT_GE(GapTo(p, e), kAgentRadius) << what << " stands in a box";
    }
}

Vec3 Eye(Vec3 p, float height = kEyeHeight) {
    return p + Vec3(0.0f, height, 0.0f);
}

// The cover wall in front of a cover point's middle position (facing +Z,
// unturned): within 2 m ahead, wider than the player, at least as high as a
// crouched head and lower than a standing one (the player fires over it).
const LevelData::Box* WallInFront(const LevelData::CoverPointData& point, const LevelData& level) {
    const Vec3 at = point.pose.position;
    for (const LevelData::Box& b : level.coverWalls) {
        const Extent e = ExtentOf(b);
        const float nearFace = e.centre.z - e.half.z;
        const bool ahead = nearFace > at.z + kAgentRadius && nearFace < at.z + 2.0f;
        const bool across = std::fabs(at.x - e.centre.x) < e.half.x - kAgentRadius;
        if (b.yaw == 0.0f && ahead && across && e.Bottom() <= 0.01f &&
            e.Top() >= kCrouchedHead + 0.1f && e.Top() < kEyeHeight - 0.2f) {
            return &b;
        }
    }
    return nullptr;
}

void ExpectCoverPointsMakeSense(const LevelData& level, const std::vector<Extent>& boxes) {
    ASSERT_GE(level.coverPoints.size(), 3u);
    ASSERT_LE(level.coverPoints.size(), 6u);
    float lastZ = level.playerStart.position.z;
    for (size_t k = 0; k < level.coverPoints.size(); ++k) {
        SCOPED_TRACE("cover point " + std::to_string(k + 1));
        const LevelData::CoverPointData& p = level.coverPoints[k];
        EXPECT_GT(p.pose.position.z, lastZ + 8.0f) << "the route runs ahead";
        lastZ = p.pose.position.z;
        const LevelData::Box* wall = WallInFront(p, level);
        ASSERT_NE(wall, nullptr) << "no cover wall in front of the middle position";
        const Extent e = ExtentOf(*wall);
        // Side positions beyond the wall's ends, so the player leans out past it.
        EXPECT_LT(p.leftCover.position.x, e.centre.x - e.half.x - kAgentRadius);
        EXPECT_GT(p.rightCover.position.x, e.centre.x + e.half.x + kAgentRadius);
        EXPECT_TRUE(p.leftCover.isAvailable || p.rightCover.isAvailable);
        ExpectStandingRoom(p.pose.position, level, boxes, "middle");
        if (p.leftCover.isAvailable) ExpectStandingRoom(p.leftCover.position, level, boxes, "left");
        if (p.rightCover.isAvailable)
            ExpectStandingRoom(p.rightCover.position, level, boxes, "right");
    }
}

// Each soldier's position: room to stand and his head in sight of the
// player standing at the middle position of its cover point; with
// `crates`, also a low box within 1.5 m on the player's side that hides his
// body but not his head.
void ExpectEnemyPositionsMakeSense(const LevelData& level, const std::vector<Extent>& boxes,
                                   bool crates) {
    for (size_t k = 0; k < level.waveManagers.size(); ++k) {
        const LevelData::WaveManagerData& w = level.waveManagers[k];
        const Vec3 player = level.coverPoints[k].pose.position;
        const int soldiers = std::accumulate(w.wavesEnemy.begin(), w.wavesEnemy.end(), 0);
        EXPECT_GE(static_cast<int>(w.enemyPositions.size()), std::min(soldiers, 4))
            << "cover point " << k + 1;
        for (size_t j = 0; j < w.enemyPositions.size(); ++j) {
            const Vec3 at = w.enemyPositions[j];
            const std::string what =
                "cover point " + std::to_string(k + 1) + " soldier " + std::to_string(j + 1);
            SCOPED_TRACE(what);
            ExpectStandingRoom(at, level, boxes, what);
            EXPECT_GT(at.z, player.z + 4.0f) << "ahead of the player";
            EXPECT_TRUE(SightClear(Eye(at), Eye(player), boxes)) << "head in sight";
            bool covered = !crates;
            for (const LevelData::Box& b : level.coverWalls) {
                const Extent e = ExtentOf(b);
                covered = covered ||
                          (GapTo(at, e) < 1.5f && e.Top() >= 0.75f && e.Top() < kEyeHeight - 0.3f &&
                           SegmentHits(Eye(at, 0.7f), Eye(player, 0.7f), e));
            }
            EXPECT_TRUE(covered) << "no crate in front";
        }
        ExpectStandingRoom(w.spawnPoint.position, level, boxes, "spawn point");
    }
}

// Air attacks: the target points inside the level, with `openGround` each
// 1 m clear of every box (the soldiers dropped there land on the ground,
// not on a crate or a roof).
void ExpectTargetPointsMakeSense(const LevelData& level, const std::vector<Extent>& boxes,
                                 bool openGround) {
    ASSERT_GE(level.targetPoints.size(), level.coverPoints.size() + 1);
    for (size_t i = 0; i < level.targetPoints.size(); ++i) {
        SCOPED_TRACE("target point " + std::to_string(i));
        const Vec3 at = level.targetPoints[i].position;
        EXPECT_TRUE(OnTheGround(at, level));
        if (!openGround) continue;
        for (const Extent& e : boxes) EXPECT_GE(GapTo(at, e), 1.0f) << "a box under the drop";
    }
}

TEST(MissionLevelsTest, EveryLevelFilePassesTheValidator) {
    const std::vector<std::string> files = MissionLevelFiles();
    ASSERT_EQ(files.size(), 20u);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        char name[64];
        std::snprintf(name, sizeof name, "levels/mission%02d.json", static_cast<int>(i) + 1);
        LevelData level;
        std::vector<std::string> errors;
        EXPECT_TRUE(LoadLevelFile(files[i], level, errors)) << Joined(errors);
        EXPECT_EQ(level.sourceFile, name);
    }
}

TEST(MissionLevelsTest, CoverSoldiersAndAirAttacksMakeSenseInTheGeometry) {
    for (int mission = 1; mission <= kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const LevelData level = LoadMission(mission);
        const std::vector<Extent> boxes = AllBoxes(level);
        ExpectCoverPointsMakeSense(level, boxes);
        // Mission 1 is the hand-made test level of the other suites, kept as
        // it is: some of its soldiers stand without a crate and its first
        // drop point is beside one. The generated ones keep both rules.
        const bool generated = mission > 1;
        ExpectEnemyPositionsMakeSense(level, boxes, generated);
        ExpectTargetPointsMakeSense(level, boxes, generated);
        ExpectStandingRoom(level.playerStart.position, level, boxes, "player start");
        for (const LevelData::Box& b : level.coverWalls) {
            EXPECT_NEAR(ExtentOf(b).Bottom(), 0.0f, 0.01f) << b.name << " stands on the ground";
        }
        for (const LevelData::Box& b : level.buildings) {
            EXPECT_GE(ExtentOf(b).Bottom(), -0.01f) << b.name << " is not sunk into the ground";
        }
    }
}

EnemySoldierTuning TuningOf(const LevelData& level) {
    return MissionEnemyTuning(level.enemy);
}

int SoldiersOf(const LevelData& level) {
    int total = 0;
    for (const auto& w : level.waveManagers)
        total = std::accumulate(w.wavesEnemy.begin(), w.wavesEnemy.end(), total);
    return total;
}

TEST(MissionLevelsTest, SoldiersAndTheirTuningGrowFromMissionOneToTwenty) {
    LevelData previous = LoadMission(1);
    EXPECT_EQ(previous.waveManagers[0].wavesEnemy[0], 3) << "mission 1 opens with three";
    for (int mission = 2; mission <= kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const LevelData level = LoadMission(mission);
        EXPECT_GE(SoldiersOf(level), SoldiersOf(previous));
        EXPECT_GE(level.coverPoints.size(), previous.coverPoints.size());
        const EnemySoldierTuning a = TuningOf(previous);
        const EnemySoldierTuning b = TuningOf(level);
        EXPECT_GE(b.health, a.health);
        EXPECT_LE(b.fireRate, a.fireRate) << "seconds between shots";
        EXPECT_GE(b.damage, a.damage);
        EXPECT_GE(b.ammoSize, a.ammoSize);
        EXPECT_GE(b.clipSize, a.clipSize);
        EXPECT_LE(b.reloadTime, a.reloadTime);
        previous = level;
    }
    EXPECT_GE(SoldiersOf(previous), 36);
    EXPECT_LE(SoldiersOf(previous), 44);
    const EnemySoldierTuning first = TuningOf(LoadMission(1));
    const EnemySoldierTuning last = TuningOf(previous);
    EXPECT_GT(last.health, first.health);
    EXPECT_LT(last.fireRate, first.fireRate);
    EXPECT_GT(last.ammoSize, first.ammoSize);
}

// A level's own enemy tuning is checked as read: every value out of its
// range, of the wrong kind or unknown is one line naming file and field,
// and the level is refused; the fields given replace the shipped ones.
TEST(MissionLevelsTest, EnemyTuningIsCheckedAndReplacesOnlyTheFieldsGiven) {
    std::ifstream in(MissionLevelFiles()[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("\n  \"enemy\": ");
    ASSERT_NE(from, std::string::npos);
    const size_t to = text.find('\n', from + 1);
    auto withEnemy = [&](const std::string& enemy) {
        return text.substr(0, from) + "\n  \"enemy\": " + enemy + "," + text.substr(to);
    };
    struct Bad {
        const char* enemy;
        const char* message;  // after "bad.json: "
    };
    const Bad bad[] = {
        {R"({"health": 0})", "enemy.health: expected a number above 0 and at most 100000"},
        {R"({"health": "tough"})", "enemy.health: expected a number"},
        {R"({"fireRate": 0.01})", "enemy.fireRate: expected a number from 0.05 to 60 s"},
        {R"({"damage": -1})", "enemy.damage: expected a number from 0 to 1000"},
        {R"({"ammoSize": 0})", "enemy.ammoSize: expected a whole number from 1 to 1000, found 0"},
        {R"({"ammoSize": 2.5})", "enemy.ammoSize: expected a whole number from 1 to 1000"},
        {R"({"clipSize": 18446744073709551615})", "enemy.clipSize: expected a whole number"},
        {R"({"clipSize": 99999999999999999999})", "enemy.clipSize: expected a whole number"},
        {R"({"reloadTime": 61})", "enemy.reloadTime: expected a number from 0 to 60 s"},
        {R"({"speed": 3})", "enemy.speed: unknown field"},
        {"5", "enemy: expected an object"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.enemy);
        LevelData level;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseLevelText(withEnemy(b.enemy), "bad.json", level, errors));
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_EQ(errors[0].rfind(std::string("bad.json: ") + b.message, 0), 0u) << errors[0];
    }
    LevelData level;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        ParseLevelText(withEnemy(R"({"damage": 12.5, "clipSize": 0})"), "good.json", level, errors))
        << Joined(errors);
    const EnemySoldierTuning shipped = MissionEnemyTuning({});
    const EnemySoldierTuning tuned = MissionEnemyTuning(level.enemy);
    EXPECT_FLOAT_EQ(tuned.damage, 12.5f);
    EXPECT_EQ(tuned.clipSize, 0);
    EXPECT_FLOAT_EQ(tuned.health, shipped.health);
    EXPECT_FLOAT_EQ(tuned.fireRate, shipped.fireRate);
    EXPECT_EQ(tuned.ammoSize, shipped.ammoSize);
    EXPECT_FLOAT_EQ(tuned.reloadTime, shipped.reloadTime);
}

// ---------------------------------------------------------------- starts

std::string MissionName(const ::testing::TestParamInfo<int>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "Mission%02d", info.param);
    return name;
}

class MissionWorld {
  public:
    MissionWorld(int mission, uint32_t seed = 5489u) : world(seed) {
        Log::SetEcho(false);
        world.MakeCurrent();
        world.Prefs().WriteInt(prefkeys::kCurrentMission, mission);
    }

    // Steps until the gameplay scene is up and settled (its environment
    // merged in); false when it is not within 10 s.
    bool StepIntoMission() {
        return Step([] { return GameController::Instance() != nullptr; }, 10.0) && Step({}, 0.1);
    }
    bool Step(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            driver.StepFrames(1, kFrame);
            if (done && done()) return true;
        }
        return !done;
    }
    // Names of the environment roots in the world.
    std::vector<std::string> Environments() {
        std::vector<std::string> found;
        for (const char* name : {"Environment_Desert", "Environment_Snow"}) {
            if (world.FindObject(name) != nullptr) found.push_back(name);
        }
        return found;
    }

    World world;
    HeadlessDriver driver{world};
};

const char* EnvironmentOf(int mission) {
    return mission <= 10 ? "Environment_Desert" : "Environment_Snow";
}

// A mission looks the same however it starts: straight in (as a run asked
// to play it), from the menu's mission start and by a restart, each has
// the level of its own number and its environment merged into the one
// gameplay scene.
TEST(MissionStartTest, EveryStartPlaysTheMissionsLevelInItsEnvironment) {
    for (int mission : {2, 10, 11, 20}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const std::string levelName = LoadMission(mission).name;
        auto expectMission = [&](MissionWorld& m, const char* how) {
            SCOPED_TRACE(how);
            GameController* gc = GameController::Instance();
            ASSERT_NE(gc, nullptr);
            EXPECT_EQ(gc->level, mission);
            ASSERT_NE(gc->currentLevel.Get(), nullptr);
            EXPECT_EQ(gc->currentLevel->GetObject().name, levelName);
            EXPECT_EQ(m.Environments(), std::vector<std::string>{EnvironmentOf(mission)});
            ASSERT_EQ(m.world.Scenes().LoadedScenes().size(), 1u) << "merged into one scene";
            EXPECT_EQ(m.world.Scenes().LoadedScenes()[0].name, kGameplaySceneName);
        };
        {
            MissionWorld m(mission);
            StartGame(m.world, {.startInMission = true});
            ASSERT_TRUE(m.StepIntoMission());
            expectMission(m, "straight in");
            Handle<GameController> old = GameController::Instance();
            GameController::Instance()->OnLoadLevelAditive();
            ASSERT_TRUE(m.Step([&] { return !old && GameController::Instance() != nullptr; }, 5.0));
            ASSERT_TRUE(m.Step({}, 0.1));
            expectMission(m, "restarted");
        }
        {
            MissionWorld m(mission);
            StartGame(m.world);
            ASSERT_TRUE(m.Step([] { return MainMenuController::Instance() != nullptr; }, 10.0));
            MainMenuController::Instance()->OnLoadLevelAditive(mission);
            ASSERT_TRUE(m.StepIntoMission());
            expectMission(m, "from the menu");
        }
    }
}

// ---------------------------------------------------------------- play

class MissionPlayTest : public ::testing::TestWithParam<int> {
  protected:
    // Plays the mission with the scripted player put on once the gameplay
    // scene is up; `prepare` runs on it before the first frame it plays.
    MissionEnd Play(bool fires, bool aggressive, std::string& summary) {
        MissionWorld m(GetParam());
        StartGame(m.world, {.startInMission = true});
        if (!m.StepIntoMission()) return MissionEnd::TimeUp;
        GameController* gc = GameController::Instance();
        AutoPlayer& player = gc->FPSMAIN->AddComponent<AutoPlayer>();
        player.fires = fires;
        player.fireOnTheMove = aggressive;
        MissionPlayHooks hooks;
        InputControl* input = gc->inputControl.Get();
        int sinceStandUp = 0;
        if (!fires) {
            // Crouched, the wall hides the head: this player stands up in
            // cover (a press of the crouch toggle, one frame long, at most
            // once a second) and stays in the open.
            hooks.afterFrame = [input, &sinceStandUp] {
                if (++sinceStandUp == 1) input->Crouch(false);
                if (sinceStandUp < 60 || input->playerState != PlayerState::Cover ||
                    input->nextPath || !input->IsCrouch() || input->crouchHold) {
                    return;
                }
                input->Crouch(true);
                sinceStandUp = 0;
            };
        }
        const MissionEnd end = PlayMission(m.world, kMissionSeconds, kFrame, hooks).end;
        EXPECT_EQ(gc->currentLevel->GetObject().name, LoadMission(GetParam()).name)
            << "the mission's own level";
        summary = Summary(*gc);
        return end;
    }

    static std::string Summary(GameController& gc) {
        const LevelHandler* level = gc.currentLevel.Get();
        const KitPlayer* kit = gc.fpsPlayer.Get();
        const KitWeaponInventory* weapons =
            kit != nullptr ? kit->PlayerWeaponsComponent.Get() : nullptr;
        const KitWeapon* gun = weapons != nullptr ? weapons->CurrentWeapon() : nullptr;
        std::string s =
            "killed " + std::to_string(level != nullptr ? level->levelKilledEnemies : -1);
        s += ", cover point " + std::to_string(level != nullptr ? level->currentWaveIndex : -1);
        s += ", health " + std::to_string(kit != nullptr ? kit->hitPoints : -1.0f);
        if (gun != nullptr)
            s += ", rounds " + std::to_string(gun->bulletsLeft) + " + " + std::to_string(gun->ammo);
        return s;
    }
};

TEST_P(MissionPlayTest, CarefulPlayerWins) {
    std::string summary;
    EXPECT_EQ(Play(true, false, summary), MissionEnd::Complete) << summary;
}

TEST_P(MissionPlayTest, AggressivePlayerWins) {
    std::string summary;
    EXPECT_EQ(Play(true, true, summary), MissionEnd::Complete) << summary;
}

TEST_P(MissionPlayTest, PlayerWhoNeverFiresLoses) {
    std::string summary;
    EXPECT_EQ(Play(false, false, summary), MissionEnd::Failed) << summary;
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionPlayTest, ::testing::Range(1, kMissionCount + 1),
                         MissionName);

}  // namespace
}  // namespace fc::test
