/*
 * Builds a column of buttons that call the operations of one TestAds component directly.
 * BuildTestAdsPanel makes the canvas and the component first, then walks the kButtons table and
 * has AddButton hang each button under the panel's object, so the whole panel moves or goes with
 * its root.
 */
#include "content/scenes/TestAdsPanel.h"

#include "content/ui/ScreenParts.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/TestAds.h"

namespace fc {

namespace {

// Small: a developer's panel, not part of the game's screens. Canvas units
// at the 1920 x 1080 reference.
constexpr Vec2 kButtonSize{460.0f, 64.0f};
constexpr float kGap = 10.0f;
constexpr float kMargin = 24.0f;
constexpr float kCaptionSize = 30.0f;
const Vec4 kButtonColor = screen::WithAlpha(screen::kButtonColor, 0.9f);
using screen::kWhite;

struct PanelButton {
    const char* caption;
    void (TestAds::*operation)();
};

// The order here is the order on screen, top to bottom. A new entry needs a TestAds method that
// takes no arguments and returns nothing; it gets the next row by itself.
const PanelButton kButtons[] = {
    {"Button_ShowBanner", &TestAds::Button_ShowBanner},
    {"Button_HideBanner", &TestAds::Button_HideBanner},
    {"Button_ShowRectangle", &TestAds::Button_ShowRectangle},
    {"Button_HideRectangel", &TestAds::Button_HideRectangel},
    {"Button_ShowInterstitial", &TestAds::Button_ShowInterstitial},
    {"Button_ShowCorvoInterstitial", &TestAds::Button_ShowCorvoInterstitial},
    {"Button_ShowRewarded", &TestAds::Button_ShowRewarded},
};

void AddButton(World& world, TestAds& panel, const PanelButton& b, int row) {
    GameObject& o = world.CreateObject(b.caption, &panel.GetObject().transform);
    // Offsets run down from the top left corner: row 0 sits at -24, row 1 at -24 - 74 = -98, row 6
    // at -468.
    const float y = -kMargin - static_cast<float>(row) * (kButtonSize.y + kGap);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetFixed({0.0f, 1.0f}, kButtonSize, {kMargin, y});
    o.AddComponent<UiImage>().color = kButtonColor;
    auto operation = b.operation;
    // The panel is also the listener's owner, which ties the call to its lifetime; the lambda
    // holds it only by reference. The method pointer is captured by value.
    o.AddComponent<Button>().onClick.AddListener(panel,
                                                 [&panel, operation] { (panel.*operation)(); });
    GameObject& label = world.CreateObject("Caption", &o.transform);
    label.AddComponent<RectTransform>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = b.caption;
    text.fontSize = kCaptionSize;
    text.color = kWhite;
}

}  // namespace

TestAds& BuildTestAdsPanel(World& world) {
    GameObject& root = world.CreateObject("TestAdsPanel");
    root.AddComponent<Canvas>().sortOrder = kTestAdsPanelSortOrder;
    TestAds& panel = root.AddComponent<TestAds>();
    int row = 0;
    for (const PanelButton& b : kButtons) AddButton(world, panel, b, row++);
    return panel;
}

}  // namespace fc
