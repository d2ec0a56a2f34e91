// A hundred missions back to back in one world, headless, as a player would
// go through them: wins by the careful and the aggressive scripted player,
// losses by one who never fires, restarts and returns home from the pause
// screen, restarts from the failed screen, weapons bought in the store,
// sound, music and aim sensitivity changed, each mission started from the
// menu's mission selection or the store's play. The game starts once,
// through StartGame, on a preferences store on disk.
//
// At the start of every mission (its scene up and settled) the test reads
// the process's resident memory and what the world holds: registered engine
// objects, scene objects, components, physics records, running routines and
// pending delayed calls. The plan repeats every ten missions and plays the
// same levels every other cycle, so missions 11 to 20 and 91 to 100 start in
// the same state: each figure of the last ten must be within 5 % of the same
// mission's figure in the second ten. The whole series is printed.
//
// Long (label soak): run by `make soak` under the sanitizers, not by `make test`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MissionSelection.h"
#include "game/menu/WeaponsStore.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/MissionPlay.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputControl.h"
#include "game/ui/Paused.h"
#include "tests/support/MissionObjects.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory out of use in a quarantine of 256 MB by
// default, about what the first fifteen missions free: resident memory would
// climb until it is full however flat the game's own use is. A small one
// fills within the first mission. (Settings in ASAN_OPTIONS still win.)
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}
#endif

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMissions = 100;
constexpr int kPlanLength = 10;
// Game time a mission may take; the longest takes under two minutes.
constexpr double kMissionSeconds = 300.0;
// Game time played before the pause button in the pause steps.
constexpr double kBeforePauseSeconds = 4.0;
constexpr double kFlatWithin = 0.05;

enum class Start { MissionSelection, StorePlay, Restarted };
enum class Play { CarefulWin, AggressiveWin, NeverFires, PauseRestart, PauseHome, PauseResumeWin };
// What the result screen's player presses (the pause steps press their own).
enum class After { Home, Next, Restart, None };

struct Step {
    int levelOffset;  // the level, from the cycle's first
    Start start;
    Play play;
    After after;
    bool buyWeapon;       // in the menu after the mission
    bool changeSettings;  // sound and music in the menu after the mission
    const char* name;
};

// One cycle of the plan. A restart plays the same level again; every other
// step is started from the menu.
constexpr std::array<Step, kPlanLength> kPlan = {{
    {0, Start::MissionSelection, Play::CarefulWin, After::Next, false, true, "careful win, next"},
    {1, Start::MissionSelection, Play::NeverFires, After::Restart, false, false,
     "never fires, loses, restart"},
    {1, Start::Restarted, Play::PauseRestart, After::None, false, false, "pause, restart"},
    {1, Start::Restarted, Play::PauseHome, After::None, true, false, "pause, home"},
    {2, Start::StorePlay, Play::AggressiveWin, After::Home, false, true, "aggressive win, home"},
    {3, Start::MissionSelection, Play::NeverFires, After::Home, true, false,
     "never fires, loses, home"},
    {4, Start::MissionSelection, Play::PauseResumeWin, After::Home, false, false,
     "pause, resume, careful win, home"},
    {5, Start::StorePlay, Play::PauseHome, After::None, false, true, "pause, home"},
    {6, Start::MissionSelection, Play::CarefulWin, After::Home, true, false, "careful win, home"},
    {7, Start::MissionSelection, Play::NeverFires, After::Home, false, false,
     "never fires, loses, home"},
}};

// Cycles alternate between the desert levels 1 to 8 and the snow levels 11 to 18.
int LevelOf(int mission) {
    const int cycle = mission / kPlanLength;
    return 1 + 10 * (cycle % 2) + kPlan[static_cast<size_t>(mission % kPlanLength)].levelOffset;
}

// What the process and the world hold at one moment.
struct Figures {
    long residentKb = 0;
    size_t registered = 0;
    size_t objects = 0;
    size_t components = 0;
    PhysicsLiveCounts physics;
    size_t routines = 0;
    size_t delayedCalls = 0;

    std::vector<std::pair<const char*, double>> Named() const {
        return {{"resident kB", static_cast<double>(residentKb)},
                {"registered", static_cast<double>(registered)},
                {"objects", static_cast<double>(objects)},
                {"components", static_cast<double>(components)},
                {"physics objects", static_cast<double>(physics.objects)},
                {"colliders", static_cast<double>(physics.colliders)},
                {"joints", static_cast<double>(physics.joints)},
                {"simulated", static_cast<double>(physics.simulated)},
                {"routines", static_cast<double>(routines)},
                {"delayed calls", static_cast<double>(delayedCalls)}};
    }
};

// Resident memory from /proc/self/statm (its second field, in pages); 0 when unreadable.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class GameSoakTest : public ::testing::Test {
  protected:
    GameSoakTest() {
        Log::SetEcho(false);
        store_ = PreferencesStore::OpenFolder(folder_.File("prefs"));
        world_.SetPrefs(store_.get());
        world_.MakeCurrent();
        // Ads off, as after their removal was bought: an interstitial would
        // take the presses of the run at times of the ad service's choosing.
        world_.Prefs().WriteInt(prefkeys::kShowAds, 0);
        StartGame(world_);
        world_.AddSystem<UiSystem>().SetWindowSize({1280.0f, 720.0f});
    }

    bool Until(const std::function<bool()>& done, double seconds) {
        return StepUntil(world_, done, seconds, kFrame) >= 0.0;
    }
    void Frames(int n) { driver_.StepFrames(n, kFrame); }

    // Steps into the menu after a start-up; false when it does not come.
    bool IntoMenu() {
        if (!Until([] { return MainMenuController::Instance() != nullptr; }, 10.0)) return false;
        Frames(3);
        return true;
    }
    // Steps until a mission other than `old` is up and settled.
    bool IntoMission(const Handle<GameController>& old) {
        const bool up = Until(
            [&old] {
                GameController* gc = GameController::Instance();
                return gc != nullptr && gc != old.Get();
            },
            10.0);
        if (!up) return false;
        Frames(6);
        return true;
    }

    Figures Read() {
        Figures f;
        f.residentKb = ResidentKb();
        f.registered = world_.Registry().LiveCount();
        f.objects = world_.ObjectCount();
        f.components = world_.ComponentCount();
        if (PhysicsWorld* physics = PhysicsWorld::Of(world_)) f.physics = physics->LiveCounts();
        f.routines = world_.Routines().RunningCount();
        f.delayedCalls = world_.Delayed().PendingCount();
        return f;
    }

    void StartFromMenu(const Step& step, int level) {
        MainMenuController* menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        if (step.start == Start::StorePlay) {
            menu->OnStoreButtonClick();
            Frames(2);
            WeaponsStore* store = world_.FindFirst<WeaponsStore>();
            ASSERT_NE(store, nullptr);
            store->PlayButton();
        } else {
            menu->OnMissionButtonClick();
        }
        Frames(2);
        MissionSelection* missions = world_.FindFirst<MissionSelection>();
        ASSERT_NE(missions, nullptr);
        ASSERT_EQ(menu->currentIndex, MainMenuController::kMissionScreen);
        missions->currentMission = level;  // as a tap on its tile leaves it
        missions->OnPlayButtonClick();
    }

    // Puts the scripted player on; `fires` false: one who stands up in cover
    // (a press of the crouch toggle at most once a second) and never shoots.
    MissionPlayHooks PutOnPlayer(bool fires, bool aggressive) {
        GameController* gc = GameController::Instance();
        AutoPlayer& player = gc->FPSMAIN->AddComponent<AutoPlayer>();
        player.fires = fires;
        player.fireOnTheMove = aggressive;
        MissionPlayHooks hooks;
        if (fires) return hooks;
        InputControl* input = gc->inputControl.Get();
        hooks.afterFrame = [input, since = 0]() mutable {
            if (++since == 1) input->Crouch(false);
            if (since < 60 || input->playerState != PlayerState::Cover || input->nextPath ||
                !input->IsCrouch() || input->crouchHold) {
                return;
            }
            input->Crouch(true);
            since = 0;
        };
        return hooks;
    }

    Paused* OpenPause() {
        GameController::Instance()->uiController->OnPauseButtonClick();
        Frames(1);
        return world_.FindFirst<Paused>();
    }

    // Plays the mission to its end (a win or a loss), or for a few seconds
    // up to the pause screen and its button.
    void PlayIt(const Step& step, int mission) {
        const bool fires = step.play != Play::NeverFires;
        MissionPlayHooks hooks = PutOnPlayer(fires, step.play == Play::AggressiveWin);
        if (step.play == Play::CarefulWin || step.play == Play::AggressiveWin ||
            step.play == Play::NeverFires) {
            const MissionEnd end = PlayMission(world_, kMissionSeconds, kFrame, hooks).end;
            EXPECT_EQ(end, fires ? MissionEnd::Complete : MissionEnd::Failed);
            return;
        }
        ASSERT_EQ(PlayMission(world_, kBeforePauseSeconds, kFrame, hooks).end, MissionEnd::TimeUp);
        Paused* paused = OpenPause();
        ASSERT_NE(paused, nullptr);
        ASSERT_NE(paused->sensitivitySlider.Get(), nullptr);
        const float sensitivity = 0.2f + 0.07f * static_cast<float>(mission % 10);
        paused->sensitivitySlider->SetValue(sensitivity);
        EXPECT_NEAR(world_.Prefs().ReadFloat(prefkeys::kSensitivity, -1.0f),
                    sensitivity * paused->sensSpeed, 1e-4f);
        if (step.play == Play::PauseRestart) {
            paused->OnRestartButtonClick();
        } else if (step.play == Play::PauseHome) {
            paused->OnHomeButtonClick();
        } else {
            const double pausedAt = world_.GetTime().gameTime;
            Frames(30);
            EXPECT_EQ(world_.GetTime().gameTime, pausedAt) << "paused: no game time passes";
            paused->OnResumeButtonClick();
            const MissionEnd end = PlayMission(world_, kMissionSeconds, kFrame, hooks).end;
            EXPECT_EQ(end, MissionEnd::Complete);
        }
    }

    // Presses the result screen's button of `after`.
    void PressResult(const Step& step) {
        if (step.after == After::None) return;
        UIController* ui = GameController::Instance()->uiController.Get();
        ASSERT_NE(ui, nullptr);
        const bool won = step.play != Play::NeverFires;
        if (won) {
            ASSERT_TRUE(Until([ui] { return ScreenOpen(ui->missionCompleted); }, 10.0));
            MissionCompleted* screen = ui->missionCompleted.Get();
            if (step.after == After::Next) screen->OnNextButtonClick();
            if (step.after == After::Home) screen->OnHomeButtonClick();
            if (step.after == After::Restart) screen->OnRestartButtonClick();
        } else {
            ASSERT_TRUE(Until([ui] { return ScreenOpen(ui->missionFailed); }, 10.0));
            MissionFailed* screen = ui->missionFailed.Get();
            if (step.after == After::Restart) {
                screen->OnRestartButtonClick();
            } else {
                screen->OnHomeButtonClick();
            }
        }
    }

    bool GoesHome(const Step& step) const {
        return step.play == Play::PauseHome || step.after == After::Home ||
               step.after == After::Next;
    }

    // In the menu: a weapon bought in the store, or the sound and music levels changed.
    void MenuChores(const Step& step, int mission) {
        MainMenuController* menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        if (step.changeSettings) {
            const float sound = 0.1f + 0.08f * static_cast<float>(mission % 10);
            const float music = 0.9f - 0.08f * static_cast<float>(mission % 10);
            menu->soundSlider->SetValue(sound);
            menu->musicSlider->SetValue(music);
            Frames(2);
            EXPECT_NEAR(world_.Prefs().ReadFloat(prefkeys::kSoundVolume, -1.0f), sound, 1e-4f);
            EXPECT_NEAR(world_.Prefs().ReadFloat(prefkeys::kMusicVolume, -1.0f), music, 1e-4f);
            lastSound_ = sound;
        }
        if (step.buyWeapon) {
            menu->OnStoreButtonClick();
            Frames(2);
            WeaponsStore* store = world_.FindFirst<WeaponsStore>();
            ASSERT_NE(store, nullptr);
            ++storeVisits_;
            // Pages on to the first weapon not bought yet: a bought weapon's
            // card shows no buy button, so it cannot be bought again.
            auto canBuy = [store] {
                return store->buyButton.Get() != nullptr && store->buyButton->ActiveSelf();
            };
            for (int turn = 0; turn < store->Count() && !canBuy(); ++turn) {
                store->OnNextButtonClick();
                Frames(40);  // the page turn
            }
            if (canBuy()) {
                const int32_t cash = menu->GetTotalCash();
                const int32_t gold = menu->GetTotalGold();
                store->OnBuyButtonClick();
                Frames(2);
                EXPECT_TRUE(menu->GetTotalCash() < cash || menu->GetTotalGold() < gold)
                    << "bought for nothing";
                ++bought_;
            }
            menu->OnBackButtonClick();
            Frames(2);
        }
    }

    void PlayMissionOfPlan(int mission) {
        const Step& step = kPlan[static_cast<size_t>(mission % kPlanLength)];
        const int level = LevelOf(mission);
        SCOPED_TRACE("mission " + std::to_string(mission + 1) + " (level " + std::to_string(level) +
                     ", " + step.name + ")");
        const Handle<GameController> old(GameController::Instance());
        if (step.start != Start::Restarted) {
            ASSERT_NO_FATAL_FAILURE(StartFromMenu(step, level));
        }
        ASSERT_TRUE(IntoMission(old)) << "the mission does not start";
        ASSERT_EQ(GameController::Instance()->level, level);
        series_.push_back(Read());
        ASSERT_NO_FATAL_FAILURE(PlayIt(step, mission));
        ASSERT_NO_FATAL_FAILURE(PressResult(step));
        if (!GoesHome(step)) return;
        ASSERT_TRUE(IntoMenu()) << "home does not lead to the menu";
        ASSERT_NO_FATAL_FAILURE(MenuChores(step, mission));
    }

    void PrintSeries() const {
        for (size_t i = 0; i < series_.size(); ++i) {
            const Step& step = kPlan[i % kPlanLength];
            char head[96];
            std::snprintf(head, sizeof head, "mission %3zu level %2d %-34s", i + 1,
                          LevelOf(static_cast<int>(i)), step.name);
            std::cout << head;
            for (const auto& [name, value] : series_[i].Named())
                std::cout << " " << name << " " << static_cast<long long>(value);
            std::cout << "\n";
        }
        std::cout << "store: " << storeVisits_ << " visits, " << bought_ << " weapons bought\n";
    }

    TempFolder folder_;
    std::unique_ptr<PreferencesStore> store_;
    World world_;
    HeadlessDriver driver_{world_};
    std::vector<Figures> series_;
    int storeVisits_ = 0;
    float lastSound_ = -1.0f;
    int bought_ = 0;
};

TEST_F(GameSoakTest, HundredMissionsKeepMemoryAndObjectCountsFlat) {
    MainMenuController* menu = nullptr;
    ASSERT_TRUE(IntoMenu());
    menu = MainMenuController::Instance();
    menu->UnlockAllLevels();  // every level open, and cash for the store
    for (int mission = 0; mission < kMissions; ++mission) {
        PlayMissionOfPlan(mission);
        if (HasFatalFailure()) break;
    }
    PrintSeries();
    ASSERT_EQ(series_.size(), static_cast<size_t>(kMissions));
    EXPECT_GT(bought_, 0) << "no weapon was bought";
    // The run's progress is on the file, as a second copy of the game reads it.
    auto reread = PreferencesStore::OpenFolder(folder_.File("prefs"));
    EXPECT_FALSE(reread->FilePath().empty());
    EXPECT_EQ(reread->ReadInt(prefkeys::kUnlockedMission, -1),
              MainMenuController::kUnlockAllMission);
    EXPECT_FLOAT_EQ(reread->ReadFloat(prefkeys::kSoundVolume, -1.0f), lastSound_);
    // Missions 11-20 against 91-100: same levels, same steps.
    for (int j = 0; j < kPlanLength; ++j) {
        const Figures& early = series_[static_cast<size_t>(kPlanLength + j)];
        const Figures& late = series_[static_cast<size_t>(kMissions - kPlanLength + j)];
        const auto a = early.Named();
        const auto b = late.Named();
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_LE(std::abs(b[k].second - a[k].second), a[k].second * kFlatWithin + 0.5)
                << a[k].first << " at mission " << kMissions - kPlanLength + j + 1
                << " against mission " << kPlanLength + j + 1;
        }
    }
}

}  // namespace
}  // namespace fc::test
