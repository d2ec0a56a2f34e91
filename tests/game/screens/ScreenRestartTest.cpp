// The game as shipped, headless, driven through the screens' buttons:
// restarts of mission 1 from the pause, failed and complete screens, three
// rounds in a row, leave exactly one new mission and nothing of the old
// one; home and next reach the start-up scene and then the main menu; a
// restarted mission plays through to its win.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/UiSystem.h"
#include "game/air/AircraftController.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitPlayer.h"
#include "game/menu/MainMenuController.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionPlay.h"
#include "game/player/InputControl.h"
#include "game/ui/Loading.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/UIController.h"
#include "tests/game/screens/ScreenTaps.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames from a tap that starts a load to the first frame of the new scene
// that has run every start step (the HUD's merge among them).
constexpr int kFramesToNewScene = SceneManager::kBackgroundFrames + 1;

enum class Screen { Pause, Failed, Complete };

const char* NameOf(Screen s) {
    switch (s) {
        case Screen::Pause:
            return "pause";
        case Screen::Failed:
            return "failed";
        case Screen::Complete:
            return "complete";
    }
    return "?";
}

// What one run of the gameplay scene leaves in the world.
struct RunCounts {
    size_t objects = 0;
    size_t liveObjects = 0;  // objects and components
    size_t routines = 0;
    size_t delayedCalls = 0;
    size_t voices = 0;  // the kept sound controller's included
    size_t scenes = 0;
    size_t controllers = 0;
    size_t players = 0;
    size_t inputs = 0;
    size_t environments = 0;
    bool operator==(const RunCounts&) const = default;
};

void PrintTo(const RunCounts& c, std::ostream* os) {
    *os << "{objects " << c.objects << ", live " << c.liveObjects << ", routines " << c.routines
        << ", delayed " << c.delayedCalls << ", voices " << c.voices << ", scenes " << c.scenes
        << ", controllers " << c.controllers << ", players " << c.players << ", inputs " << c.inputs
        << ", environments " << c.environments << "}";
}

template <class T>
size_t CountOf(const World& world) {
    std::vector<T*> all;
    world.FindAll(all, true);
    return all.size();
}

void CollectTree(GameObject& o, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(o);
    for (Transform* child : o.transform.Children()) CollectTree(child->Owner(), out);
}

class ScreenRestartTest : public ::testing::Test {
  protected:
    ScreenRestartTest() {
        Log::SetEcho(false);
        StartGame(world, {.startInMission = true});
        // Ads off: an interstitial would cover the buttons these taps reach.
        world.Prefs().WriteInt(prefkeys::kShowAds, 0);
        uiSystem = &world.AddSystem<UiSystem>();
        audio = world.GetSystem<AudioSystem>();
    }

    void Step(int frames) { driver.StepFrames(frames, kFrame); }

    // Frames until `done` holds, at most `frames`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1);
            if (done()) return true;
        }
        return false;
    }

    GameController* Controller() const { return GameController::Instance(); }
    UIController* Hud() const {
        GameController* gc = Controller();
        return gc != nullptr ? gc->uiController.Get() : nullptr;
    }

    // Plays the mission (the player unhurt) until soldiers have landed, so
    // that a restart has soldiers, flying aircraft and their routines and
    // sounds to leave behind.
    void PlayUntilSoldiersLand() {
        Controller()->fpsPlayer->hitPoints = 1.0e9f;
        ASSERT_TRUE(
            StepUntil([this] { return CountOf<Kestrion_AIController>(world) > 0; }, 60 * 30))
            << "no soldier within 30 s";
        Step(60);
    }

    // Every object of the loaded scenes (not those kept across loads).
    std::vector<Handle<GameObject>> SceneObjects() {
        std::vector<Handle<GameObject>> out;
        for (const SceneInfo& s : world.Scenes().LoadedScenes()) {
            std::vector<GameObject*> roots;
            world.RootsOf(s.id, roots);
            for (GameObject* r : roots) CollectTree(*r, out);
        }
        return out;
    }

    // Opens `screen` as the game does and returns its object, laid out.
    GameObject* Open(Screen screen) {
        UIController* ui = Hud();
        GameController* gc = Controller();
        if (ui == nullptr || gc == nullptr) return nullptr;
        GameObject* object = nullptr;
        switch (screen) {
            case Screen::Pause:
                gc->fpsPlayer->hitPoints = 1.0e9f;
                ui->OnPauseButtonClick();
                object = ui->pausePanel.Get();
                break;
            case Screen::Failed:
                gc->fpsPlayer->ApplyDamage(1.0e9f, Handle<GameObject>(), false);
                object = &ui->missionFailed->GetObject();
                break;
            case Screen::Complete:
                gc->fpsPlayer->hitPoints = 1.0e9f;
                gc->OnMissionComplete();
                object = &ui->missionCompleted->GetObject();
                break;
        }
        // The result screens open after the controller's delay.
        if (!StepUntil([object] { return object->ActiveInHierarchy(); }, 60 * 5)) return nullptr;
        Step(1);
        return object;
    }

    RunCounts Count() {
        RunCounts c;
        c.objects = world.ObjectCount();
        c.liveObjects = world.Registry().LiveCount();
        c.routines = world.Routines().RunningCount();
        c.delayedCalls = world.Delayed().PendingCount();
        c.voices = audio != nullptr ? audio->ActiveVoiceCount() : 0;
        c.scenes = world.Scenes().LoadedScenes().size();
        c.controllers = CountOf<GameController>(world);
        c.players = CountOf<KitPlayer>(world);
        c.inputs = CountOf<InputControl>(world);
        for (const Handle<GameObject>& o : SceneObjects()) {
            if (o->transform.Parent() == nullptr && o->name.rfind("Environment_", 0) == 0)
                ++c.environments;
        }
        return c;
    }

    bool InMission() {
        return StepUntil([this] { return Hud() != nullptr; }, 60);
    }

    World world;
    HeadlessDriver driver{world};
    UiSystem* uiSystem = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(ScreenRestartTest, ThreeRoundsOfRestartsFromEveryScreenLeaveOneFreshMission) {
    ASSERT_TRUE(InMission());
    // By screen: each round restarts from a screen at the same moment of the
    // mission, so a run leaves exactly what the run before it left (the
    // sound controller kept across loads may still be playing the screen's
    // own sound, the same one each round).
    std::map<Screen, std::vector<RunCounts>> counts;
    for (int round = 1; round <= 3; ++round) {
        for (Screen screen : {Screen::Pause, Screen::Failed, Screen::Complete}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << NameOf(screen));
            PlayUntilSoldiersLand();
            std::vector<Handle<GameObject>> oldObjects = SceneObjects();
            std::vector<Kestrion_AIController*> soldiers;
            world.FindAll(soldiers, true);
            std::vector<Handle<Kestrion_AIController>> oldSoldiers(soldiers.begin(),
                                                                   soldiers.end());
            std::vector<AircraftController*> aircraft;
            world.FindAll(aircraft, true);
            std::vector<Handle<AircraftController>> oldAircraft(aircraft.begin(), aircraft.end());

            GameObject* opened = Open(screen);
            ASSERT_NE(opened, nullptr) << "the screen opens";
            ASSERT_EQ(world.GetTime().timeScale, 0.0f);
            ASSERT_TRUE(TapButton(*uiSystem, *opened, "RestartButton"));
            EXPECT_EQ(world.GetTime().timeScale, 1.0f);
            Step(kFramesToNewScene);

            for (const Handle<GameObject>& o : oldObjects)
                EXPECT_FALSE(o) << "left over: " << o->name;
            for (const auto& s : oldSoldiers) EXPECT_FALSE(s) << "a soldier of the earlier run";
            for (const auto& a : oldAircraft) EXPECT_FALSE(a) << "an aircraft of the earlier run";
            const RunCounts now = Count();
            EXPECT_EQ(now.scenes, 1u) << "the environment is merged into the gameplay scene";
            EXPECT_EQ(now.controllers, 1u);
            EXPECT_EQ(now.players, 1u);
            EXPECT_EQ(now.inputs, 1u);
            EXPECT_EQ(now.environments, 1u);
            EXPECT_EQ(CountOf<Kestrion_AIController>(world), 0u) << "no soldier before the waves";
            if (!counts[screen].empty()) {
                EXPECT_EQ(now, counts[screen].front()) << "counts flat from run to run";
            }
            counts[screen].push_back(now);

            // The mission starts again from its beginning.
            GameController* gc = Controller();
            ASSERT_NE(gc, nullptr);
            EXPECT_EQ(gc->inputControl->currentPoint, 0);
            EXPECT_EQ(gc->currentLevel->levelKilledEnemies, 0);
            EXPECT_FALSE(gc->fpsPlayer->IsDead());
            const Vec3 at = gc->FPSMAIN->transform.Position();
            const Vec3 start = gc->currentLevel->playerStartPos->transform.Position();
            EXPECT_NEAR(at.x, start.x, 1e-3f);
            EXPECT_NEAR(at.z, start.z, 1e-3f);
        }
    }
    for (const auto& [screen, runs] : counts) EXPECT_EQ(runs.size(), 3u) << NameOf(screen);
}

TEST_F(ScreenRestartTest, HomeAndNextReachTheMenuWhosePlayStartsTheMissionAgain) {
    struct Case {
        Screen screen;
        const char* button;
    };
    const Case cases[] = {{Screen::Pause, "HomeButton"},
                          {Screen::Failed, "HomeButton"},
                          {Screen::Complete, "HomeButton"},
                          {Screen::Complete, "NextButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << NameOf(c.screen) << " " << c.button);
        if (world.FindObject(kMainMenuSceneName) != nullptr) {
            // Back from the last case: the menu starts the stored mission
            // again, as the mission selection's play does.
            Step(2);
            MainMenuController* menu = MainMenuController::Instance();
            ASSERT_NE(menu, nullptr);
            menu->OnLoadLevelAditive(1);
        }
        ASSERT_TRUE(InMission());
        Step(90);
        GameObject* opened = Open(c.screen);
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(TapButton(*uiSystem, *opened, c.button));
        EXPECT_EQ(world.GetTime().timeScale, 1.0f);
        std::vector<std::string> seen;
        const bool menu = StepUntil(
            [&] {
                const auto& loaded = world.Scenes().LoadedScenes();
                if (loaded.size() != 1) return false;
                if (seen.empty() || seen.back() != loaded.front().name)
                    seen.push_back(loaded.front().name);
                return loaded.front().name == kMainMenuSceneName;
            },
            120);
        EXPECT_TRUE(menu) << ::testing::PrintToString(seen);
        EXPECT_EQ(seen, (std::vector<std::string>{kGameplaySceneName, kStartupSceneName,
                                                  kMainMenuSceneName}));
        EXPECT_EQ(Controller(), nullptr);
        EXPECT_EQ(CountOf<Kestrion_SoundController>(world), 1u) << "one sound controller";
        EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kCurrentMission, 1), 1)
            << "home keeps the mission";
    }
}

// A restart end to end: the mission restarted from the failed screen is
// played through to its win, and the win is paid and unlocks mission 2.
TEST_F(ScreenRestartTest, RestartedMissionPlaysToItsWin) {
    ASSERT_TRUE(InMission());
    PlayUntilSoldiersLand();
    GameObject* failed = Open(Screen::Failed);
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(TapButton(*uiSystem, *failed, "RestartButton"));
    Step(kFramesToNewScene);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_FALSE(world.Prefs().HasKey(prefkeys::kUnlockedMission)) << "a loss unlocks nothing";

    GameController* gc = Controller();
    gc->fpsPlayer->hitPoints = 1.0e9f;
    MissionPlayHooks hooks;
    hooks.afterFrame = [&] {
        // Every soldier that has arrived is shot in the head.
        std::vector<Kestrion_AIController*> soldiers;
        world.FindAll(soldiers);
        for (Kestrion_AIController* s : soldiers) {
            if (!s->life.isDead && s->enemyType == Kestrion_AIController::Type::Soldier)
                s->OnHit(1000.0f, BodyParts::Head);
        }
    };
    const MissionPlayResult run = PlayMission(world, 300.0, kFrame, hooks);
    ASSERT_EQ(run.end, MissionEnd::Complete);
    MissionCompleted* complete = gc->uiController->missionCompleted.Get();
    ASSERT_TRUE(StepUntil([complete] { return complete->GetObject().ActiveInHierarchy(); }, 10));
    EXPECT_GT(complete->cash, 0);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalCash, 0), 100 + complete->cash);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kUnlockedMission, 0), 2);
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
}

}  // namespace
}  // namespace fc::test
