// The whole game sent to the background for ten seconds and brought back,
// through the platform events, the dispatcher and the main loop on a fake
// clock: a running mission comes back on its pause screen with no game time
// passed; the main menu comes back as it was, its music playing again; in
// both the sound is paused while away and the first frame back is no longer
// than a normal one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "content/scenes/GameStart.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/EventDispatcher.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/GameController.h"
#include "game/ui/UIController.h"

namespace fc::test {
namespace {

using Clock = FramePacer::Clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 90;  // enough for the first scene's load and its first frames
constexpr double kAwaySeconds = 10.0;

struct Case {
    const char* what;
    bool mission;        // straight into the gameplay scene, else the main menu
    bool pauseExpected;  // the pause screen is open once back
};

class AppBackgroundTest : public ::testing::TestWithParam<Case> {
  protected:
    AppBackgroundTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        world.AddSystem<UiSystem>().SetWindowSize({1280.0f, 720.0f});
        StartGame(world, {.firstScene = GetParam().mission ? 1 : 0});
        audio = world.GetSystem<AudioSystem>();
        dispatcher.emplace(world.GetSystem<InputSystem>()->state);
        dispatcher->SetMainLoop(&loop);
        dispatcher->SetAudio(audio);
    }
    ~AppBackgroundTest() override { Log::SetEcho(true); }

    FramePacer::Timing FakeTiming() {
        return {[this] { return now; },
                [this](Clock::time_point until) { now = std::max(now, until); }};
    }
    void Advance(double seconds) {
        now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    void Send(PlatformEventKind kind) {
        PlatformEvent e;
        e.kind = kind;
        dispatcher->Dispatch(e);
    }
    bool MusicPlaying() const {
        const Kestrion_SoundController* sc = Kestrion_SoundController::Instance();
        const AudioSource* music = sc != nullptr ? sc->musicSource.Get() : nullptr;
        return music != nullptr && music->IsPlaying();
    }
    bool PauseOpen() const {
        const GameController* gc = GameController::Instance();
        const UIController* hud = gc != nullptr ? gc->uiController.Get() : nullptr;
        const GameObject* pause = hud != nullptr ? hud->pausePanel.Get() : nullptr;
        return pause != nullptr && pause->ActiveSelf();
    }

    World world;
    Clock::time_point now{};
    MainLoop loop{world, FakeTiming()};
    std::optional<EventDispatcher> dispatcher;  // on the game's input, made by StartGame
    AudioSystem* audio = nullptr;
};

TEST_P(AppBackgroundTest, ComesBackWithoutLostTimeOrLostSound) {
    ASSERT_NE(audio, nullptr);
    int pass = 0;
    const int background = kSettleFrames;
    const int foreground = background + 3;
    double gameTimeAway = 0.0;      // when the app went away
    double gameTimeAtReturn = 0.0;  // before the first frame back
    bool musicBefore = false;
    bool pausedWhileAway = true;
    loop.Run([&] {
        ++pass;
        Advance(kFrame);
        if (pass == background) {
            musicBefore = MusicPlaying();
            gameTimeAway = world.GetTime().gameTime;
            EXPECT_FALSE(PauseOpen()) << "nothing paused the game before";
            Send(PlatformEventKind::Background);
        } else if (pass > background && pass < foreground) {
            Advance(kAwaySeconds / 2);
            pausedWhileAway = pausedWhileAway && audio->Paused() && loop.Paused();
        } else if (pass == foreground) {
            gameTimeAtReturn = world.GetTime().gameTime;
            Send(PlatformEventKind::Foreground);
        } else if (pass == foreground + 1) {
            EXPECT_LE(world.GetTime().gameTime - gameTimeAtReturn, kFrame + 1e-6)
                << "the first frame back carries none of the time away";
        }
        return pass < foreground + 10;
    });
    const Case& c = GetParam();
    EXPECT_TRUE(pausedWhileAway) << "the loop and the sound stand while away";
    EXPECT_DOUBLE_EQ(gameTimeAtReturn, gameTimeAway) << "no frame ran while away";
    EXPECT_FALSE(audio->Paused()) << "the sound plays again once back";
    EXPECT_EQ(PauseOpen(), c.pauseExpected);
    if (c.mission) {
        EXPECT_NE(GameController::Instance(), nullptr) << "the mission is still on";
        EXPECT_LE(world.GetTime().gameTime - gameTimeAway, kFrame + 1e-6)
            << "the pause screen holds the mission where it was left";
    } else {
        EXPECT_EQ(GameController::Instance(), nullptr) << "still the menu";
        EXPECT_TRUE(musicBefore) << "the menu plays its music";
        EXPECT_TRUE(MusicPlaying()) << "and plays it again once back";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, AppBackgroundTest,
                         ::testing::Values(Case{"mission", true, true},
                                           Case{"main_menu", false, false}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.what);
                         });

}  // namespace
}  // namespace fc::test
