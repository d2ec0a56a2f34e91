#pragma once
// The main menu's character: holds the weapon model of one weapon slot and
// plays an equip animation whenever the shown weapon changes.
//
// ActiveGun(slot) hides every weapon model, sets the animator's float
// "Blend" to the slot and fires its trigger "Equip", waits equipTime seconds
// of game time and then shows playerGuns[slot]. A call while an earlier one
// still waits stops that one, so only the latest slot is ever shown. A slot
// with no model (outside playerGuns, or an empty entry) shows none, with one
// log line.
//
// When the character becomes active it shows the stored "CurrentGun"
// (default 2). The equip wait runs only while the character is active.
//
// Fields set in the scene: playerGuns (indexed by weapon slot; entries may be
// empty), equipTime (seconds, default 1) [Limit: >= 0; others count as 0].
// anim is taken from the character's own object on start and whenever it is
// found missing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace fc {

class Animator;

class MenuPlayer : public Component {
  public:
    Handle<Animator> anim;
    int32_t gunIndex = 2;
    std::vector<Handle<GameObject>> playerGuns;
    float equipTime = 1.0f;

    // Shows the weapon of slot `index` after the equip animation.
    void ActiveGun(int index);
    // Receivers of the rocket launcher's animation events: nothing to do.
    void RPGReloadAnimEvent() {}
    void RPGFireAnimEvent() {}

  protected:
    void OnEnable() override;
    void OnStart() override;

  private:
    Routine Equip();
    void HideGuns();
    void ShowGun(int slot);
    Animator* FindAnimator();

    RoutineHandle equip_;
};

}  // namespace fc
