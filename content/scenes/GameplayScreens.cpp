/*
 * Builds the four full-screen overlays of the gameplay HUD (pause, mission complete, mission
 * failed, loading) as inactive children of its canvas, and hands them to the UIController. The
 * first three follow one path: a dimming root, a centred plate with a title, the screen's own
 * component on the root, then buttons whose taps call that component's methods. The component has
 * to exist before its buttons, because each listener refers to it. The loading screen has no plate
 * or buttons, only a bar and a figure for its component to drive. Nothing is kept here between
 * calls: all state lives in the created objects and the UIController's fields.
 */
#include "content/scenes/GameplayScreens.h"

#include <memory>
#include <string>

#include "content/ui/ScreenIcons.h"
#include "content/ui/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/Loading.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/Paused.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {

// Canvas units at the HUD's 1920 x 1080 reference. Buttons are 150 tall,
// above the 120 a finger needs on a small phone.
constexpr Vec2 kPanelSize{1100.0f, 760.0f};
// Three of these fit across a plate: 3 x 320 plus two gaps of 40 is 1040 of the plate's 1100
// units, leaving 30 at each side. A wider button needs new positions in the pause and complete
// rows.
constexpr Vec2 kButtonSize{320.0f, 150.0f};
constexpr float kTitleSize = 96.0f;
constexpr float kLabelSize = 52.0f;
constexpr float kFigureSize = 80.0f;

using namespace screen;

// The game's palette; a dialog's plate is nearly opaque.
const Vec4 kPlateColor = WithAlpha(kPanelColor, 0.94f);
constexpr Vec4 kEmptyStar{0.30f, 0.32f, 0.35f, 1.0f};
constexpr Vec4 kFailRed{0.95f, 0.35f, 0.30f, 1.0f};

const ScreenIcons& Icons() {
    return ScreenIconImages();
}

// A screen's root: inactive before any component goes on it, so nothing
// of the screen is created until the HUD opens it; it covers the whole
// canvas and catches every press, so the HUD below stays untouched.
GameObject& ScreenRoot(World& world, const char* name, Transform& canvas) {
    GameObject& root = world.CreateObject(name, &canvas);
    root.SetActive(false);
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<UiImage>().color = kDim;
    return root;
}

// Returns the plate's transform, not the root's, so what a screen adds to it is placed from the
// plate's centre with y upward. The title sits at 760 / 2 - 90 = 290, which keeps its 120-unit box
// 30 below the top edge.
Transform& Panel(World& world, GameObject& root, const char* title, Vec4 titleColor) {
    RectTransform& panel = AddElement(world, "Panel", root.transform, kCentre, kPanelSize);
    panel.GetObject().AddComponent<UiImage>().color = kPlateColor;
    AddText(world, "Title", panel.GetObject().transform, {kPanelSize.x, 120.0f},
            {0.0f, kPanelSize.y * 0.5f - 90.0f}, title, kTitleSize, titleColor);
    return panel.GetObject().transform;
}

// A plate with an icon on the left and a caption; `click` runs on a tap.
template <class Screen, class Click>
void AddButton(World& world, Transform& parent, const char* name, Vec2 position,
               const std::shared_ptr<const Image>& icon, const char* caption, Vec4 plate,
               Screen& screen, Click click) {
    // Screen and Click are deduced separately, so a handler that a screen class inherits from a
    // base is accepted as well as its own.
    RectTransform& rt = AddElement(world, name, parent, kCentre, kButtonSize, position);
    GameObject& o = rt.GetObject();
    o.AddComponent<UiImage>().color = plate;
    Button& button = o.AddComponent<Button>();
    // The lambda copies the member pointer but holds the screen by reference, so `screen` must be
    // the component living in the world, not a local copy.
    button.onClick.AddListener(screen, [&screen, click] { (screen.*click)(); });
    // The icon's centre is at -160 + 62 = -98, so it spans -140 to -56. The caption box, 210 wide
    // and centred at 50, starts at -55, just clear of it; change one and the other has to move.
    AddPicture(world, "Icon", o.transform, {84.0f, 84.0f}, {-kButtonSize.x * 0.5f + 62.0f, 0.0f},
               icon, kWhite);
    AddText(world, "Caption", o.transform, {kButtonSize.x - 110.0f, kButtonSize.y}, {50.0f, 0.0f},
            caption, kLabelSize);
}

// The sensitivity slider fills the middle of the plate, between the title and the row of three
// buttons.
Paused& BuildPauseScreen(World& world, Transform& canvas) {
    GameObject& root = ScreenRoot(world, "PauseScreen", canvas);
    Transform& panel = Panel(world, root, "PAUSED", kWhite);
    Paused& paused = root.AddComponent<Paused>();

    AddText(world, "SensitivityCaption", panel, {900.0f, 70.0f}, {0.0f, 150.0f}, "AIM SENSITIVITY",
            kLabelSize);
    RectTransform& track =
        AddElement(world, "SensitivitySlider", panel, kCentre, {800.0f, 120.0f}, {0.0f, 40.0f});
    // The bar is the pressable area; the groove and fill are thinner
    // children so the whole 120 units of height take a finger.
    track.GetObject().AddComponent<UiImage>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    RectTransform& groove =
        AddElement(world, "Groove", track.GetObject().transform, kCentre, {800.0f, 28.0f});
    groove.GetObject().AddComponent<UiImage>().color = {0.25f, 0.27f, 0.30f, 1.0f};
    // The fill is a child of the groove, not of the track, so stretching keeps it to the groove's
    // 28 units of height.
    GameObject& fill = world.CreateObject("Fill", &groove.GetObject().transform);
    fill.AddComponent<RectTransform>().Stretch();
    fill.AddComponent<UiImage>().color = kGold;
    // Created after the groove, so the handle is drawn on top of it and its fill.
    RectTransform& handle =
        AddElement(world, "Handle", track.GetObject().transform, kCentre, {70.0f, 100.0f});
    handle.GetObject().AddComponent<UiImage>().color = kWhite;
    Slider& slider = track.GetObject().AddComponent<Slider>();
    // Down to a tenth: a slider at its very end would leave the aim dead.
    slider.minValue = 0.1f;
    slider.maxValue = 1.0f;
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle;
    // Added after the range and both rects are set, so nothing done to the slider above can reach
    // the handler. The new value is dropped here; the component is given the slider itself
    // instead.
    slider.onValueChanged.AddListener(paused, [&paused](float) { paused.OnSensitivityChange(); });
    paused.sensitivitySlider = slider;

    // -380 + 130 = -250: the 150-tall buttons end 55 above the plate's bottom edge.
    const float row = -kPanelSize.y * 0.5f + 130.0f;
    AddButton(world, panel, "ResumeButton", {-360.0f, row}, Icons().play, "RESUME", kGreenButton,
              paused, &Paused::OnResumeButtonClick);
    AddButton(world, panel, "RestartButton", {0.0f, row}, Icons().restart, "RESTART", kButtonColor,
              paused, &Paused::OnRestartButtonClick);
    AddButton(world, panel, "HomeButton", {360.0f, row}, Icons().home, "HOME", kButtonColor, paused,
              &Paused::OnHomeButtonClick);
    return paused;
}

// One line of a reward: icon, then the figure written by the reward step.
Text& RewardLine(World& world, Transform& panel, const char* name, float y,
                 const std::shared_ptr<const Image>& icon, Vec4 color) {
    AddPicture(world, "Icon", panel, {100.0f, 100.0f}, {-170.0f, y}, icon, color);
    Text& figure =
        AddText(world, name, panel, {360.0f, 110.0f}, {90.0f, y}, "0", kFigureSize, color);
    figure.alignment = TextAlignment::MiddleLeft;
    return figure;
}

// The stars and figures are only placeholders at build time: the component gets references to
// them, while the icons and grey slots stay fixed.
MissionCompleted& BuildCompleteScreen(World& world, Transform& canvas) {
    GameObject& root = ScreenRoot(world, "MissionCompleteScreen", canvas);
    Transform& panel = Panel(world, root, "MISSION COMPLETE", kGold);
    MissionCompleted& screen = root.AddComponent<MissionCompleted>();

    // Three grey stars always, and a gold one over each earned.
    for (int i = 0; i < 3; ++i) {
        // Gives (-180, 130), (0, 160) and (180, 130): an arch with the middle star raised by 30.
        const Vec2 at{static_cast<float>(i - 1) * 180.0f, 130.0f + (i == 1 ? 30.0f : 0.0f)};
        AddPicture(world, "StarSlot", panel, {160.0f, 160.0f}, at, Icons().star, kEmptyStar);
        UiImage& star = AddPicture(world, "Star", panel, {160.0f, 160.0f}, at, Icons().star, kGold);
        star.GetObject().SetActive(false);
        // Only the gold stars go in the list, left to right, so entry 0 is the leftmost; the grey
        // slots beneath are not in it.
        screen.stars.emplace_back(star);
    }
    screen.cashText = RewardLine(world, panel, "CashText", -20.0f, Icons().note, kCashGreen);
    screen.goldText = RewardLine(world, panel, "GoldText", -130.0f, Icons().coin, kGold);

    // 20 lower than the other screens' rows: the buttons' tops come to -195, under the gold
    // figure's box, which ends at -185. At 130 the two would overlap by 10.
    const float row = -kPanelSize.y * 0.5f + 110.0f;
    AddButton(world, panel, "RestartButton", {-360.0f, row}, Icons().restart, "RESTART",
              kButtonColor, screen, &MissionCompleted::OnRestartButtonClick);
    AddButton(world, panel, "HomeButton", {0.0f, row}, Icons().home, "HOME", kButtonColor, screen,
              &MissionCompleted::OnHomeButtonClick);
    AddButton(world, panel, "NextButton", {360.0f, row}, Icons().next, "NEXT", kGreenButton, screen,
              &MissionCompleted::OnNextButtonClick);
    return screen;
}

// Two buttons at -190 and 190 leave a gap of 60 between them. With no next mission to offer,
// RESTART takes the green plate here.
MissionFailed& BuildFailedScreen(World& world, Transform& canvas) {
    GameObject& root = ScreenRoot(world, "MissionFailedScreen", canvas);
    Transform& panel = Panel(world, root, "MISSION FAILED", kFailRed);
    MissionFailed& screen = root.AddComponent<MissionFailed>();
    AddText(world, "Hint", panel, {900.0f, 80.0f}, {0.0f, 60.0f}, "You were killed in action",
            kLabelSize, {0.8f, 0.8f, 0.8f, 1.0f});
    const float row = -kPanelSize.y * 0.5f + 130.0f;
    AddButton(world, panel, "RestartButton", {-190.0f, row}, Icons().restart, "RESTART",
              kGreenButton, screen, &MissionFailed::OnRestartButtonClick);
    AddButton(world, panel, "HomeButton", {190.0f, row}, Icons().home, "HOME", kButtonColor, screen,
              &MissionFailed::OnHomeButtonClick);
    return screen;
}

}  // namespace

// Outside the unnamed namespace, unlike the other builders, and needs only a canvas transform, no
// UIController.
Loading& BuildLoadingScreen(World& world, Transform& canvas) {
    GameObject& root = ScreenRoot(world, "LoadingScreen", canvas);
    // Replaces the see-through dim that ScreenRoot gave this image; the pointer is used unchecked
    // because ScreenRoot has just added the component.
    root.GetComponent<UiImage>()->color = {0.05f, 0.06f, 0.07f, 1.0f};  // hides the scene behind
    Loading& loading = root.AddComponent<Loading>();
    AddText(world, "Title", root.transform, {1200.0f, 120.0f}, {0.0f, 120.0f}, "LOADING",
            kTitleSize);
    RectTransform& back =
        AddElement(world, "LoadingBarBack", root.transform, kCentre, {1000.0f, 60.0f}, {0, -20.0f});
    back.GetObject().AddComponent<UiImage>().color = {0.22f, 0.24f, 0.27f, 1.0f};
    GameObject& barObject = world.CreateObject("LoadingBar", &back.GetObject().transform);
    // The 6-unit inset leaves a 988 x 48 bar with the darker back showing as a frame.
    barObject.AddComponent<RectTransform>().Stretch(6.0f, 6.0f, 6.0f, 6.0f);
    UiImage& bar = barObject.AddComponent<UiImage>();
    bar.color = kGold;
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    // Starts empty to agree with the zero percent text below.
    bar.fillAmount = 0.0f;
    loading.loadingBar = bar;
    loading.loadingText = AddText(world, "LoadingText", root.transform, {400.0f, 100.0f},
                                  {0.0f, -120.0f}, Loading::PercentText(0.0f), kFigureSize);
    return loading;
}

// Call it after the HUD's own elements are on the canvas, since later children are drawn over
// earlier ones. The pause screen is stored as its GameObject, the other three as their components.
void BuildGameplayScreens(World& world, GameObject& canvas, UIController& ui) {
    // Child order is drawing order: the loading screen goes last, over a
    // pause or result screen that started the load.
    Paused& paused = BuildPauseScreen(world, canvas.transform);
    ui.pausePanel = paused.GetObject();
    ui.missionCompleted = BuildCompleteScreen(world, canvas.transform);
    ui.missionFailed = BuildFailedScreen(world, canvas.transform);
    ui.loading = BuildLoadingScreen(world, canvas.transform);
}

}  // namespace fc
