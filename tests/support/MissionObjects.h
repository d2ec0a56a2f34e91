#pragma once
// Pieces of a hand-built mission shared by the player, level and mission
// tests: the mission controller and the HUD a gameplay scene's build makes
// (with its lean buttons and result screens), and stepping a world until a
// condition holds.

#include <functional>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/ui/Loading.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/UIController.h"

namespace fc::test {

// The HUD with the objects it switches, as the gameplay scene has them: the
// two lean buttons, the result screens and the loading screen, all inactive. Call it inside the
// scene's build.
inline UIController& AddHud(World& world) {
    GameObject& object = world.CreateObject("HUD");
    UIController& hud = object.AddComponent<UIController>();
    auto inactive = [&](const char* name) -> GameObject& {
        GameObject& o = world.CreateObject(name, &object.transform);
        o.SetActive(false);
        return o;
    };
    hud.leftCoverButton = inactive("LeftCoverButton");
    hud.rightCoverButton = inactive("RightCoverButton");
    hud.missionCompleted = inactive("MissionCompleteScreen").AddComponent<MissionCompleted>();
    hud.missionFailed = inactive("MissionFailedScreen").AddComponent<MissionFailed>();
    hud.loading = inactive("LoadingScreen").AddComponent<Loading>();
    return hud;
}

// Whether the HUD's screen `screen` (missionCompleted or missionFailed) is open.
template <class Screen>
bool ScreenOpen(const Handle<Screen>& screen) {
    const Screen* s = screen.Get();
    return s != nullptr && s->GetObject().ActiveSelf();
}

// Whether both lean buttons are shown (true) or both hidden (false); false
// while they disagree or are missing.
inline bool LeanButtonsShown(const UIController& hud, bool shown) {
    const GameObject* left = hud.leftCoverButton.Get();
    const GameObject* right = hud.rightCoverButton.Get();
    return left != nullptr && right != nullptr && left->ActiveSelf() == shown &&
           right->ActiveSelf() == shown;
}

// A mission controller following `path` and the HUD (AddHud) it registers
// with; call it inside the scene's build.
inline GameController& AddMissionController(World& world, PathType path = PathType::Cover) {
    GameController& gc = world.CreateObject("GameController").AddComponent<GameController>();
    gc.pathType = path;
    AddHud(world);
    return gc;
}

// Steps frames of `frameSeconds` until `done` holds after one: the game time
// that took [s], or -1 once `seconds` of game time have run without it. A
// game paused meanwhile (a result screen pauses it) gives up after frames
// worth four times `seconds`, so a slowed game still gets its whole time.
inline double StepUntil(World& world, const std::function<bool()>& done, double seconds,
                        float frameSeconds) {
    HeadlessDriver driver(world);
    const double start = world.GetTime().gameTime;
    const double maxFrames = 4.0 * seconds / static_cast<double>(frameSeconds);
    for (int frame = 0; frame < maxFrames && world.GetTime().gameTime - start < seconds; ++frame) {
        driver.StepFrames(1, frameSeconds);
        if (done()) return world.GetTime().gameTime - start;
    }
    return -1.0;
}

}  // namespace fc::test
