#pragma once
// The gameplay HUD, one component on the interface canvas: turns the
// on-screen buttons into calls and flag writes on the player's InputControl
// (fetched from the mission controller on every press), shows the icon of
// the weapon being switched to, opens the pause, loading and result screens,
// shows and hides the two lean buttons, and reads and adds to the saved cash
// and gold totals. On start it merges the mission's environment scene
// (loaded beside the gameplay scene) into the gameplay scene.
//
// Hold buttons call their handler with true on press and false on release;
// the others once per tap. In third-person mode the cover and fire buttons
// also raise (and cover while standing drops) the aim; the sniper rifle
// (slot 7) is never raised by the cover button.
//
// Fields set in the scene: iconImage, weaponIcons, pausePanel, loading,
// missionCompleted, missionFailed, leftCoverButton, rightCoverButton.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

struct Image;
class InputControl;
class Loading;
class MissionCompleted;
class MissionFailed;
class UiImage;

class UIController : public Component {
  public:
    Handle<UiImage> iconImage;                              // the current weapon's icon
    std::vector<std::shared_ptr<const Image>> weaponIcons;  // by weapon slot; entries may be empty
    int32_t weaponIndex = 0;        // the slot most recently passed to ChangeWeaponIcon
    Handle<GameObject> pausePanel;  // carries Paused; inactive until the pause button
    Handle<Loading> loading;        // its object inactive until a load starts
    Handle<MissionCompleted> missionCompleted;
    Handle<MissionFailed> missionFailed;
    Handle<GameObject> leftCoverButton;
    Handle<GameObject> rightCoverButton;

    // ---- button handlers ----
    void OnFireButtonClick(bool isTrue);
    void OnCoverButtonClick(bool isTrue);
    void OnNextCoverButtonClick();
    void OnLeftCoverButtonClick();
    void OnRightCoverButtonClick();
    void OnReloadButtonClick();
    void OnZoomButtonClick();
    void OnNextWeaponButtonClick(bool isTrue);
    void OnPrevWeaponButtonClick(bool isTrue);
    void OnGrenadeButtonClick(bool hold);
    void OnGameTypeButtonClick();
    // Opens the pause screen and stops game time (the screen restores it).
    void OnPauseButtonClick();

    // ---- called by the kit, the input controller and the mission controller ----
    // Stores `index` in weaponIndex; shows weaponIcons[index] when that entry
    // exists and holds a picture, else leaves the icon as it is.
    void ChangeWeaponIcon(int index);
    // Shows (true) or hides (false) both lean buttons.
    void SetCoverButton(bool isActive);
    // Opens the loading screen, which loads build index `index` in the
    // background (0: the start-up scene, 1: the gameplay scene).
    void LoadingLevel(int index);
    void OnMissionComplete();
    void OnMissionFailed();

    // ---- saved totals ("TotalCash" default 100, "TotalGold" default 10) ----
    int32_t GetTotalCash() const;
    // Adds `cash` (negative subtracts, no lower bound) to the stored total.
    void SetTotalCash(int32_t cash);
    int32_t GetTotalGold() const;
    void SetTotalGold(int32_t gold);

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    static InputControl* Input();
    void ApplyCoverAimRule(InputControl& input, bool isTrue) const;
    void MergeEnvironmentScene();
};

}  // namespace fc
