/*
 * Connects the on-screen buttons to the player's controls and the game's events to the screens.
 * OnCreate registers this HUD with the mission controller, which is how the result and pause
 * screens find it later, and OnStart joins the first two loaded scenes. The control buttons look
 * the InputControl up through Input() and change nothing when there is none. The weapon slot
 * stored by ChangeWeaponIcon feeds back into the cover button's aim rule, and the cash and gold
 * calls go straight to the stored preferences without a copy here.
 */
#include "game/ui/UIController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/UiImage.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/SavedTotals.h"
#include "game/player/InputControl.h"
#include "game/ui/Loading.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"

namespace fc {

namespace {
// False without a mission controller, so the aim rules below then stay off.
bool ThirdPerson() {
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->gameType == GameType::TPS;
}
void Activate(GameObject* object) {
    if (object != nullptr) object->SetActive(true);
}
}  // namespace

void UIController::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->uiController = this;
}

void UIController::OnStart() {
    MergeEnvironmentScene();
}

void UIController::MergeEnvironmentScene() {
    SceneManager& scenes = GetWorld().Scenes();
    const std::vector<SceneInfo>& loaded = scenes.LoadedScenes();
    // A gameplay scene loaded alone has nothing to merge, and loaded[1] would not exist.
    if (loaded.size() < 2) return;
    // The merge changes the list; the ids are taken first.
    SceneId first = loaded[0].id;
    SceneId second = loaded[1].id;
    scenes.MergeScenes(second, first);
}

InputControl* UIController::Input() {
    // Fetched on every press: a restart brings a new player and controller.
    GameController* gc = GameController::Instance();
    return gc != nullptr ? gc->inputControl.Get() : nullptr;
}

// ---------------------------------------------------------------- buttons

void UIController::OnFireButtonClick(bool isTrue) {
    InputControl* input = Input();
    if (input == nullptr) return;
    input->Fire(isTrue);
    // Firing from the hip in third person raises the aim; letting go keeps it.
    if (ThirdPerson() && isTrue && !input->zoomHold) input->zoomHold = true;
}

void UIController::OnCoverButtonClick(bool isTrue) {
    InputControl* input = Input();
    if (input == nullptr) return;
    // Written on release too, while the aim rule below acts on a press alone.
    input->crouchHold = isTrue;
    ApplyCoverAimRule(*input, isTrue);
}

void UIController::ApplyCoverAimRule(InputControl& input, bool isTrue) const {
    if (!ThirdPerson() || !isTrue) return;
    // The pose before this press takes effect: the kit reads crouchHold later.
    bool crouched = input.IsCrouch();
    // Standing with the aim up: going into cover lowers it.
    if (!crouched && input.zoomHold) {
        input.zoomHold = false;
        return;
    }
    // Crouched with the aim down: the press raises it, unless the sniper rifle is the current
    // slot. Standing with the aim down and crouched with it up fall through unchanged.
    if (!input.zoomHold && crouched && weaponIndex != static_cast<int32_t>(WeaponType::Sniper)) {
        input.zoomHold = true;
    }
}

void UIController::OnNextCoverButtonClick() {
    if (InputControl* input = Input()) input->NextDestination();
}

void UIController::OnLeftCoverButtonClick() {
    if (InputControl* input = Input()) input->LeftDestination();
}

void UIController::OnRightCoverButtonClick() {
    if (InputControl* input = Input()) input->RightDestination();
}

void UIController::OnReloadButtonClick() {
    if (InputControl* input = Input()) input->RelodWeapon();
}

void UIController::OnZoomButtonClick() {
    if (InputControl* input = Input()) input->ZoomWeapon();
}

void UIController::OnNextWeaponButtonClick(bool isTrue) {
    Log::Line("next weapon");
    // A flag rather than a call: press writes true and release false.
    if (InputControl* input = Input()) input->selectNextPress = isTrue;
}

void UIController::OnPrevWeaponButtonClick(bool isTrue) {
    if (InputControl* input = Input()) input->selectPrevPress = isTrue;
}

void UIController::OnGrenadeButtonClick(bool hold) {
    if (InputControl* input = Input()) input->SelectGrenade(hold);
}

void UIController::OnGameTypeButtonClick() {
    if (InputControl* input = Input()) input->ChangeGameType();
}

void UIController::OnPauseButtonClick() {
    Activate(pausePanel.Get());
    GetWorld().SetTimeScale(0.0f);
}

// ---------------------------------------------------------------- calls from the game

void UIController::ChangeWeaponIcon(int index) {
    // Stored before the range check, because the cover rule needs the slot even when it has no
    // icon.
    weaponIndex = index;
    if (index < 0 || index >= static_cast<int>(weaponIcons.size())) return;
    const std::shared_ptr<const Image>& picture = weaponIcons[static_cast<size_t>(index)];
    UiImage* icon = iconImage.Get();
    if (picture != nullptr && icon != nullptr) icon->sprite = picture;
}

void UIController::SetCoverButton(bool isActive) {
    if (GameObject* left = leftCoverButton.Get()) left->SetActive(isActive);
    if (GameObject* right = rightCoverButton.Get()) right->SetActive(isActive);
}

void UIController::LoadingLevel(int index) {
    Loading* screen = loading.Get();
    if (screen == nullptr) return;
    // An active loading object is also what PauseOnFocusLoss takes as a load under way, so it will
    // not open the pause screen over it.
    screen->GetObject().SetActive(true);
    screen->Level(index);
}

void UIController::OnMissionComplete() {
    // The first activation runs MissionCompleted::OnCreate, which pays the reward; later calls do
    // not pay again.
    if (MissionCompleted* screen = missionCompleted.Get()) Activate(&screen->GetObject());
}

void UIController::OnMissionFailed() {
    if (MissionFailed* screen = missionFailed.Get()) Activate(&screen->GetObject());
}

// ---------------------------------------------------------------- saved totals

int32_t UIController::GetTotalCash() const {
    return GetWorld().Prefs().ReadInt(prefkeys::kTotalCash, prefkeys::kDefaultCash);
}

void UIController::SetTotalCash(int32_t cash) {
    // Adds despite its name: a stored 100 and a reward of 500 become 600.
    AddToStoredTotal(GetWorld().Prefs(), prefkeys::kTotalCash, prefkeys::kDefaultCash, cash);
}

int32_t UIController::GetTotalGold() const {
    return GetWorld().Prefs().ReadInt(prefkeys::kTotalGold, prefkeys::kDefaultGold);
}

void UIController::SetTotalGold(int32_t gold) {
    AddToStoredTotal(GetWorld().Prefs(), prefkeys::kTotalGold, prefkeys::kDefaultGold, gold);
}

}  // namespace fc
