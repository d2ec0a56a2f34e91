/*
 * Passes key presses and releases on to the InputControl registered with the GameController,
 * checked once per frame. Moves, fire, reload, sights, camera mode and grenade go through its
 * operations, while crouch and weapon change write its flags directly. Without an input system or
 * a registered InputControl, no key is handled here.
 */
#include "game/player/KeyboardControls.h"

#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

const char* KeyboardControls::HelpLine() {
    return "Keys: left/right/down lean, n next cover, space or f fire, r reload, z sights, "
           "e/q weapon, c camera, x crouch, g grenade";
}

void KeyboardControls::OnUpdate() {
    const InputSystem* system = GetWorld().GetSystem<InputSystem>();
    GameController* gc = GameController::Instance();
    InputControl* input = gc != nullptr ? gc->inputControl.Get() : nullptr;
    if (system == nullptr || input == nullptr) return;
    const InputState& keys = system->state;
    auto down = [&](const char* a, const char* b = nullptr) {
        return keys.KeyDown(a) || (b != nullptr && keys.KeyDown(b));
    };
    if (down("left", "a")) input->LeftDestination();
    if (down("right", "d")) input->RightDestination();
    if (down("down", "s")) input->MiddleCover();
    if (down("n", "return")) input->NextDestination();
    // Space goes through Fire, which raises a crouched player instead of firing; f is read in
    // InputControl::OnUpdate, which sets fireHold itself.
    if (down("space")) input->Fire(true);
    if (keys.KeyUp("space")) input->Fire(false);
    if (down("r")) input->RelodWeapon();
    // ZoomWeapon and ChangeGameType flip their setting on each call, so these lines rely on
    // KeyDown being true only in the frame of the press.
    if (down("z")) input->ZoomWeapon();
    if (down("c")) input->ChangeGameType();
    if (down("g")) input->SelectGrenade(true);
    if (keys.KeyUp("g")) input->SelectGrenade(false);
    // The HUD's crouch and weapon buttons set their flags on press and clear
    // them on release; between the two the flags are left to the routines.
    if (down("x")) input->crouchHold = true;
    if (keys.KeyUp("x")) input->crouchHold = false;
    if (down("e")) input->selectNextPress = true;
    if (keys.KeyUp("e")) input->selectNextPress = false;
    if (down("q")) input->selectPrevPress = true;
    if (keys.KeyUp("q")) input->selectPrevPress = false;
}

}  // namespace fc
