/*
 * Routes the menu's buttons and sliders to the screens, the stored preferences and the sound, ad
 * and application services. Screen changes pass through OpenScreen, which keeps currentIndex and
 * previousIndex in step with what is shown. Cash and gold changes go through AddToStoredTotal, and
 * the label is drawn from the value it returns. The three services are looked up at the moment of
 * use and may be absent, in which case that part of the handler is skipped. OnStart fills the
 * sliders and labels from the current levels and stored values.
 */
#include "game/menu/MainMenuController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/SavedTotals.h"
#include "game/ui/Loading.h"

namespace fc {

namespace {

void OpenInBrowser(World& world, const std::string& address) {
    // An address the settings did not give is no fault of the player's: nothing opens.
    if (address.empty()) return;
    if (Application* app = world.GetSystem<Application>()) app->OpenAddress(address);
}

}  // namespace

// Gives null both for an index outside the list and for an empty entry, so callers need a single
// check.
GameObject* MainMenuController::Screen(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= screens.size()) return nullptr;
    return screens[static_cast<size_t>(index)].Get();
}

// ---------------------------------------------------------------- screens

void MainMenuController::OpenScreen(int index) {
    // Opening the current screen again must not reach the assignments below: previousIndex would
    // then equal currentIndex and the back button would have nowhere to go.
    if (index == currentIndex) return;
    // The history must keep naming screens of the list, so a screen that is
    // not there is refused before anything changes.
    if (index < 0 || static_cast<size_t>(index) >= screens.size()) {
        Log::Error("Main menu: no screen " + std::to_string(index) + " (" +
                   std::to_string(screens.size()) + " screens)");
        return;
    }
    // The previous screen may have been switched on from elsewhere, so it is hidden as well. This
    // has to come before the new screen is shown, because on a step back the previous screen and
    // the new one are the same object.
    if (GameObject* previous = Screen(previousIndex)) {
        if (previous->ActiveInHierarchy()) previous->SetActive(false);
    }
    if (GameObject* current = Screen(currentIndex)) current->SetActive(false);
    // From home (1), opening 2 leaves previous 1 and current 2. Back then opens 1 and leaves 2 as
    // previous, so only one step is remembered.
    previousIndex = currentIndex;
    currentIndex = index;
    if (GameObject* next = Screen(index)) next->SetActive(true);
}

void MainMenuController::OnBackButtonClick() {
    // Back from the home panel asks before leaving the game.
    if (currentIndex == kHomeScreen) previousIndex = kExitScreen;
    OpenScreen(previousIndex);
}

void MainMenuController::OnMenuButtonClick() {
    OpenScreen(kHomeScreen);
    // Asked for even when home is already the current screen and OpenScreen changed nothing.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void MainMenuController::OnExitButtonClick() {
    OpenScreen(kExitScreen);
}

void MainMenuController::OnExitYesButtonClick() {
    if (Application* app = GetWorld().GetSystem<Application>()) app->Quit();
}

void MainMenuController::OnMissionButtonClick() {
    OpenScreen(kMissionScreen);
}
void MainMenuController::OnNewGameButtonClick() {
    OpenScreen(kStoreScreen);
}
void MainMenuController::OnStoreButtonClick() {
    OpenScreen(kStoreScreen);
}

void MainMenuController::OnLoadLevelAditive(int /*currentMission*/) {
    // The loading screen is switched on before its Loading is told to load.
    OpenScreen(kLoadingScreen);
    SceneManager& scenes = GetWorld().Scenes();
    Loading* loading = nullptr;
    if (GameObject* screen = Screen(kLoadingScreen)) loading = screen->GetComponent<Loading>();
    if (loading != nullptr) loading->Level(kGameplayBuildIndex);
    // The background load already brings the gameplay scene when it is the
    // one at that index; a second load would build the mission again over it.
    const bool backgroundBringsIt = loading != nullptr && loading->asyn != nullptr &&
                                    scenes.BuildIndexOf(kGameplayScene) == kGameplayBuildIndex;
    // The load by name runs when the screen has no Loading, when its asyn is still null after
    // Level, or when build index 1 is a different scene.
    if (!backgroundBringsIt) scenes.LoadScene(kGameplayScene);
}

// ---------------------------------------------------------------- links

void MainMenuController::OnMoreGameClick() {
    OpenInBrowser(GetWorld(), developerPage);
}
void MainMenuController::OnRateUsButtonClick() {
    OpenInBrowser(GetWorld(), productPage);
}

// ---------------------------------------------------------------- settings

void MainMenuController::OnSoundVolumeChange() {
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    Slider* slider = soundSlider.Get();
    if (sound != nullptr && slider != nullptr) sound->SetSoundVolume(slider->Value());
}

void MainMenuController::OnMusicVolumeChange() {
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    Slider* slider = musicSlider.Get();
    if (sound != nullptr && slider != nullptr) sound->SetMusicVolume(slider->Value());
}

int MainMenuController::StoredFrameRate() {
    const int stored =
        GetWorld().Prefs().ReadInt(prefkeys::kFrameRateCap, prefkeys::kDefaultFrameRateCap);
    // Checked at each read, so a stored value that is not a cap never reaches the label or the
    // toggle. The stored value itself is left as it is until the next toggle.
    return prefkeys::IsFrameRateCap(stored) ? stored : prefkeys::kDefaultFrameRateCap;
}

void MainMenuController::OnFrameRateToggle() {
    const int next = StoredFrameRate() == kLowFrameRate ? kHighFrameRate : kLowFrameRate;
    // Written before the application is asked, so the choice is stored even when there is no
    // Application to apply it now.
    GetWorld().Prefs().WriteInt(prefkeys::kFrameRateCap, next);
    if (Application* app = GetWorld().GetSystem<Application>()) app->RequestFrameRate(next);
    ShowFrameRate(next);
}

void MainMenuController::ShowFrameRate(int framesPerSecond) {
    if (Text* t = frameRateText.Get()) t->text = std::to_string(framesPerSecond) + " FPS";
}

PanelAnimator* MainMenuController::InfoAnimator() {
    // While infoAnim is empty each call tries the panel again; once found, the animator is kept
    // and the lookup is skipped.
    if (!infoAnim) {
        if (GameObject* panel = infoPanel.Get()) infoAnim = panel->GetComponent<PanelAnimator>();
    }
    return infoAnim.Get();
}

void MainMenuController::OpenMenuPanel() {
    PanelAnimator* anim = InfoAnimator();
    // The flag is written only when it changes, so a repeated open request does not touch the
    // animator.
    if (anim != nullptr && !anim->GetBool("Open")) anim->SetBool("Open", true);
}

void MainMenuController::CloseMenuPanel() {
    PanelAnimator* anim = InfoAnimator();
    if (anim != nullptr && anim->GetBool("Open")) anim->SetBool("Open", false);
}

// ---------------------------------------------------------------- rewards and totals

void MainMenuController::OnWatchVideoClick() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) return;
    // The video may end after this menu is gone (a scene load meanwhile):
    // the reward is paid only to a live controller.
    Handle<MainMenuController> self(this);
    ads->ShowRewarded(
        [self] {
            if (MainMenuController* menu = self.Get()) menu->SetTotalGold(kRewardedVideoGold);
        },
        nullptr);
}

// The total passed in has already been stored by the caller, so an unset label loses only the
// display.
void MainMenuController::ShowTotal(Handle<Text>& text, int32_t total) {
    if (Text* t = text.Get()) t->text = std::to_string(total);
}

int32_t MainMenuController::GetTotalCash() {
    return GetWorld().Prefs().ReadInt(prefkeys::kTotalCash, prefkeys::kDefaultCash);
}

// The argument is an amount to add, not the new total: with 500 stored, a call with -200 leaves
// 300.
void MainMenuController::SetTotalCash(int32_t cash) {
    ShowTotal(cashText, AddToStoredTotal(GetWorld().Prefs(), prefkeys::kTotalCash,
                                         prefkeys::kDefaultCash, cash));
}

int32_t MainMenuController::GetTotalGold() {
    return GetWorld().Prefs().ReadInt(prefkeys::kTotalGold, prefkeys::kDefaultGold);
}

void MainMenuController::SetTotalGold(int32_t gold) {
    ShowTotal(goldText, AddToStoredTotal(GetWorld().Prefs(), prefkeys::kTotalGold,
                                         prefkeys::kDefaultGold, gold));
}

// The mission value is written outright, whereas the cash is added to the stored total and its
// label redrawn.
void MainMenuController::UnlockAllLevels() {
    GetWorld().Prefs().WriteInt(prefkeys::kUnlockedMission, kUnlockAllMission);
    SetTotalCash(kUnlockAllCash);
}

// ---------------------------------------------------------------- start

void MainMenuController::OnStart() {
    // Without a sound controller the sliders keep the values they have and no menu music is
    // started.
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        // Shown without a change report: reading the levels must not store them again.
        if (Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(sound->soundVolume);
        if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(sound->musicVolume);
        sound->PlayMusic(SoundType::MainMenu);
    }
    // Adding nothing shows the totals and stores an absent one with its default.
    SetTotalCash(0);
    SetTotalGold(0);
    ShowFrameRate(StoredFrameRate());
    if (unlockAll) UnlockAllLevels();
}

}  // namespace fc
