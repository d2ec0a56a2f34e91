#pragma once
// Build index 4, "MainMenu": the menu camera and its light over a small
// stage (the weapons store's menu character stands on it, seen through the
// interface), and the menu canvas at the 1920 x 1080 reference with the
// MainMenuController and its five screens, in list order:
//   0 "ExitScreen"     quit confirmation: YesButton, NoButton
//   1 "HomeScreen"     PlayButton, MissionsButton, StoreButton, WatchVideoButton,
//                      SettingsButton (opens "SettingsPanel", the info panel, with
//                      SoundSlider, MusicSlider, CloseButton), RateUsButton,
//                      MoreGamesButton, PrivacyPolicyButton, ExitButton, and the
//                      more-games panel
//   2 the mission selection, 3 the weapons store, each with BackButton and HomeButton
//   4 "LoadingScreen"
// The cash and gold bar ("BalanceBar": CashText, GoldText) shows over screens 1 to 3.
// No screen but the loading screen covers the whole canvas with an opaque
// colour, so the 3D scene shows through.
//
// The store, developer and privacy-policy addresses come from the links
// settings file content/data/links.json (see MenuLinks).

namespace fc {

class World;

inline constexpr const char* kMenuCameraName = "MenuCamera";

void BuildMainMenuScene(World& world);

}  // namespace fc
