#pragma once
// The main menu: owns the menu's screens and switches between them with one
// step of back history, shows and changes the saved cash and gold totals,
// holds the sound and music sliders and the 30/60 frame-rate toggle, pays 50
// gold for a watched rewarded
// video, opens store and developer pages, quits after confirmation, and
// starts a mission through its loading screen.
//
// Screens by fixed index (the `screens` list must hold all five, in order):
// 0 exit confirmation, 1 home panel (shown at construction), 2 mission
// selection, 3 weapons store, 4 loading screen (carries a Loading).
//
// Fields set in the scene: unlockAll, screens, soundSlider, musicSlider,
// frameRateText, infoPanel, infoAnim, cashText, goldText, developerPage,
// productPage.
//
// The frame-rate toggle stores its choice under "FrameRateCap" and asks the
// Application to pace at it at once (the command line's --fps still wins
// for that run); a stored value that is no cap reads as the default 60.
//
// A mission starts on screen 4: its Loading loads build index 1 in the
// background, and the gameplay scene kGameplayScene is asked for by name
// only when it is another scene than that one (here they are one: asking
// twice would build the mission twice).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"

namespace fc {

class MissionSelection;
class PanelAnimator;
class Slider;
class Text;

class MainMenuController : public Component {
  public:
    static constexpr int kExitScreen = 0;
    static constexpr int kHomeScreen = 1;
    static constexpr int kMissionScreen = 2;
    static constexpr int kStoreScreen = 3;
    static constexpr int kLoadingScreen = 4;
    static constexpr int32_t kRewardedVideoGold = 50;
    // What UnlockAllLevels stores under "UnlockedMission", and the cash it adds.
    static constexpr int32_t kUnlockAllMission = 20;
    static constexpr int32_t kUnlockAllCash = 90000;
    // The gameplay scene a mission starts in, and the build index the
    // loading screen loads in the background.
    static constexpr const char* kGameplayScene = "Gameplay_Original";
    static constexpr int kGameplayBuildIndex = 1;
    // The two caps the settings toggle between. [frames per second]
    static constexpr int kLowFrameRate = 30;
    static constexpr int kHighFrameRate = 60;

    // The controller of the loaded menu; null when there is none.
    static MainMenuController* Instance() { return instance.Get(); }

    bool unlockAll = false;
    Handle<MissionSelection> missionSelection;  // set by the mission selection on start
    std::vector<Handle<GameObject>> screens;
    int32_t currentIndex = 1;
    int32_t previousIndex = 0;
    Handle<Slider> soundSlider;
    Handle<Slider> musicSlider;
    Handle<Text> frameRateText;  // the toggle's label: "60 FPS"
    Handle<GameObject> infoPanel;
    // infoPanel's open/close motion ("Open"); fetched from it on first use when not set.
    Handle<PanelAnimator> infoAnim;
    Handle<Text> cashText;
    Handle<Text> goldText;
    // Store pages (https): the maker's developer page, and this game's product
    // page where it is rated. Empty: the button opens nothing.
    std::string developerPage;
    std::string productPage;

    // Shows screens[index] in place of the current screen; an index outside
    // the list changes nothing (one error line).
    void OpenScreen(int index);
    void OnBackButtonClick();
    void OnMenuButtonClick();
    void OnExitButtonClick();
    void OnExitYesButtonClick();
    void OnMissionButtonClick();
    void OnNewGameButtonClick();
    void OnStoreButtonClick();
    // The argument is not used: the mission selection stored "CurrentMission".
    void OnLoadLevelAditive(int currentMission);
    void OnMoreGameClick();
    void OnRateUsButtonClick();
    void OnSoundVolumeChange();
    void OnMusicVolumeChange();
    // 30 after 60 (or any other stored cap), 60 after 30.
    void OnFrameRateToggle();
    // The stored cap, or the default when none or no cap is stored.
    int StoredFrameRate();
    void OnWatchVideoClick();
    void OpenMenuPanel();
    void CloseMenuPanel();
    int32_t GetTotalCash();
    void SetTotalCash(int32_t cash);  // adds; negative amounts pay
    int32_t GetTotalGold();
    void SetTotalGold(int32_t gold);  // adds; negative amounts pay
    void OnSetingsButtonClick() {}
    void HelpCenter() {}
    void NewsAndUpdates() {}
    void Notifications() {}
    void UnlockAllLevels();

  protected:
    void OnStart() override;

  private:
    GameObject* Screen(int index) const;
    PanelAnimator* InfoAnimator();
    void ShowTotal(Handle<Text>& text, int32_t total);
    void ShowFrameRate(int framesPerSecond);

    static inline InstanceCache<MainMenuController> instance;
};

}  // namespace fc
