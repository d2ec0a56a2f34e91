#pragma once
// The developer's ad test panel: a TestAds with its seven buttons in a
// column at the top left of a canvas of its own (over the game's screens,
// under the ads), each captioned with the button operation it calls, in the
// order Button_ShowBanner, Button_HideBanner, Button_ShowRectangle,
// Button_HideRectangel, Button_ShowInterstitial,
// Button_ShowCorvoInterstitial, Button_ShowRewarded.
//
// Built in the active scene (it goes with the next load unless the caller
// keeps it across loads).

namespace fc {

class TestAds;
class World;

inline constexpr int kTestAdsPanelSortOrder = 29000;

// The panel's component; its object is the panel's root.
TestAds& BuildTestAdsPanel(World& world);

}  // namespace fc
