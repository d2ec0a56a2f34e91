#include "content/scenes/GameplayHud.h"

#include <string>

#include "content/scenes/GameplayScreens.h"
#include "content/ui/HudIcons.h"
#include "content/ui/ScreenParts.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/mission/GameVocabulary.h"
#include "game/player/UI_Aim.h"
#include "game/ui/HudReadout.h"
#include "game/ui/PauseOnFocusLoss.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {

using namespace screen;

// Button sizes, reference units: 120 units are 9 mm on a 6-inch phone held
// sideways, the least a thumb hits without looking.
constexpr float kFireSize = 280.0f;
constexpr float kLargeSize = 200.0f;
constexpr float kButtonSize = 160.0f;
constexpr float kSmallSize = 130.0f;

// The HUD's plates are lighter than a dialog's dim: the fight shows through.
const Vec4 kPanel = WithAlpha(kDim, 0.4f);

// An element of `size` whose centre sits `offset` from `anchor` of its parent.
GameObject& Element(World& world, const std::string& name, Transform& parent, Vec2 anchor,
                    Vec2 size, Vec2 offset) {
    return AddCentred(world, name, parent, anchor, size, offset).GetObject();
}

UiImage& Picture(GameObject& o, HudIcon icon, bool catchesPointers) {
    UiImage& image = o.AddComponent<UiImage>();
    image.sprite = HudIconImage(icon);
    image.raycastTarget = catchesPointers;
    return image;
}

// A round button: the face catches the pointer and takes the pressed tint,
// the icon on it is painted over and lets the pointer through.
Button& RoundButton(World& world, const std::string& name, Transform& parent, HudIcon icon,
                    Vec2 anchor, float size, Vec2 offset) {
    GameObject& o = Element(world, name, parent, anchor, Vec2(size), offset);
    Picture(o, HudIcon::ButtonFace, true);
    GameObject& glyph = world.CreateObject(name + "Icon", &o.transform);
    glyph.AddComponent<RectTransform>().Stretch(size * 0.14f, size * 0.14f, size * 0.14f,
                                                size * 0.14f);
    Picture(glyph, icon, false);
    return o.AddComponent<Button>();
}

Text& Label(World& world, const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
            Vec2 offset, float fontSize, TextAlignment alignment) {
    GameObject& o = Element(world, name, parent, anchor, size, offset);
    Text& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = kWhite;
    return text;
}

UiImage& Panel(World& world, const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
               Vec2 offset) {
    UiImage& panel = Element(world, name, parent, anchor, size, offset).AddComponent<UiImage>();
    panel.color = kPanel;
    panel.raycastTarget = false;
    return panel;
}

// The aim surface under every button: drags anywhere on the right two thirds look around.
void BuildAimSurface(World& world, Transform& canvas) {
    GameObject& surface = world.CreateObject("AimSurface", &canvas);
    RectTransform& rt = surface.AddComponent<RectTransform>();
    rt.Stretch();
    rt.anchorMin = Vec2(1.0f / 3.0f, 0.0f);
    surface.AddComponent<UI_Aim>();
}

// Right thumb: fire (large, in the corner), with zoom, reload and grenade round it.
void BuildRightHand(World& world, Transform& canvas, UIController& ui) {
    UIController* hud = &ui;
    Button& fire = RoundButton(world, "FireButton", canvas, HudIcon::Fire, kBottomRight, kFireSize,
                               {-230.0f, 250.0f});
    fire.onHold.AddListener(ui, [hud](bool down) { hud->OnFireButtonClick(down); });
    Button& zoom = RoundButton(world, "ZoomButton", canvas, HudIcon::Zoom, kBottomRight,
                               kButtonSize, {-230.0f, 510.0f});
    zoom.onClick.AddListener(ui, [hud] { hud->OnZoomButtonClick(); });
    Button& reload = RoundButton(world, "ReloadButton", canvas, HudIcon::Reload, kBottomRight,
                                 kButtonSize, {-490.0f, 130.0f});
    reload.onClick.AddListener(ui, [hud] { hud->OnReloadButtonClick(); });
    Button& grenade = RoundButton(world, "GrenadeButton", canvas, HudIcon::Grenade, kBottomRight,
                                  kButtonSize, {-470.0f, 330.0f});
    grenade.onHold.AddListener(ui, [hud](bool down) { hud->OnGrenadeButtonClick(down); });
}

// Left thumb: cover (crouch) held, the run to the next cover above it, and
// the two lean buttons beside it, hidden until the player is in cover.
void BuildLeftHand(World& world, Transform& canvas, UIController& ui) {
    UIController* hud = &ui;
    Button& cover = RoundButton(world, "CoverButton", canvas, HudIcon::Cover, kBottomLeft,
                                kLargeSize, {190.0f, 200.0f});
    cover.onHold.AddListener(ui, [hud](bool down) { hud->OnCoverButtonClick(down); });
    Button& next = RoundButton(world, "NextCoverButton", canvas, HudIcon::NextCover, kBottomLeft,
                               kButtonSize, {190.0f, 450.0f});
    next.onClick.AddListener(ui, [hud] { hud->OnNextCoverButtonClick(); });
    Button& left = RoundButton(world, "LeftCoverButton", canvas, HudIcon::LeanLeft, kBottomLeft,
                               kButtonSize, {420.0f, 130.0f});
    left.onClick.AddListener(ui, [hud] { hud->OnLeftCoverButtonClick(); });
    Button& right = RoundButton(world, "RightCoverButton", canvas, HudIcon::LeanRight, kBottomLeft,
                                kButtonSize, {610.0f, 130.0f});
    right.onClick.AddListener(ui, [hud] { hud->OnRightCoverButtonClick(); });
    ui.leftCoverButton = left.GetObject();
    ui.rightCoverButton = right.GetObject();
    left.GetObject().SetActive(false);
    right.GetObject().SetActive(false);
}

// Top right: pause and camera mode, and below them the weapon with its
// rounds between the previous and next weapon buttons.
void BuildTopRight(World& world, Transform& canvas, UIController& ui, HudReadout& readout) {
    UIController* hud = &ui;
    Button& pause = RoundButton(world, "PauseButton", canvas, HudIcon::Pause, kTopRight, kSmallSize,
                                {-95.0f, -95.0f});
    pause.onClick.AddListener(ui, [hud] { hud->OnPauseButtonClick(); });
    Button& camera = RoundButton(world, "CameraModeButton", canvas, HudIcon::CameraMode, kTopRight,
                                 kSmallSize, {-245.0f, -95.0f});
    camera.onClick.AddListener(ui, [hud] { hud->OnGameTypeButtonClick(); });

    Panel(world, "WeaponPanel", canvas, kTopRight, {300.0f, 210.0f}, {-350.0f, -290.0f});
    GameObject& icon =
        Element(world, "WeaponIcon", canvas, kTopRight, {260.0f, 130.0f}, {-350.0f, -255.0f});
    UiImage& iconImage = icon.AddComponent<UiImage>();
    iconImage.raycastTarget = false;
    ui.weaponIcons = WeaponIconImages();
    iconImage.sprite = ui.weaponIcons[static_cast<size_t>(WeaponType::M1911)];
    ui.iconImage = iconImage;
    readout.ammoText = Label(world, "AmmoText", canvas, kTopRight, {300.0f, 60.0f},
                             {-350.0f, -355.0f}, 50.0f, TextAlignment::MiddleCenter);

    Button& prev = RoundButton(world, "PrevWeaponButton", canvas, HudIcon::PrevWeapon, kTopRight,
                               kSmallSize, {-575.0f, -290.0f});
    prev.onHold.AddListener(ui, [hud](bool down) { hud->OnPrevWeaponButtonClick(down); });
    Button& nextWeapon = RoundButton(world, "NextWeaponButton", canvas, HudIcon::NextWeapon,
                                     kTopRight, kSmallSize, {-125.0f, -290.0f});
    nextWeapon.onHold.AddListener(ui, [hud](bool down) { hud->OnNextWeaponButtonClick(down); });
}

// Top left: the health bar with its number, and the kill counter.
void BuildTopLeft(World& world, Transform& canvas, HudReadout& readout) {
    Panel(world, "StatusPanel", canvas, kTopLeft, {640.0f, 190.0f}, {340.0f, -115.0f});
    Picture(Element(world, "HealthIcon", canvas, kTopLeft, {72.0f, 72.0f}, {70.0f, -70.0f}),
            HudIcon::Health, false);
    Panel(world, "HealthBarBack", canvas, kTopLeft, {400.0f, 44.0f}, {330.0f, -70.0f});
    GameObject& fill =
        Element(world, "HealthBar", canvas, kTopLeft, {392.0f, 36.0f}, {330.0f, -70.0f});
    UiImage& bar = fill.AddComponent<UiImage>();
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.raycastTarget = false;
    readout.healthBar = bar;
    readout.healthText = Label(world, "HealthText", canvas, kTopLeft, {110.0f, 60.0f},
                               {600.0f, -70.0f}, 46.0f, TextAlignment::MiddleLeft);
    Picture(Element(world, "KillIcon", canvas, kTopLeft, {68.0f, 68.0f}, {70.0f, -160.0f}),
            HudIcon::Kills, false);
    readout.killText = Label(world, "KillText", canvas, kTopLeft, {200.0f, 60.0f},
                             {220.0f, -160.0f}, 50.0f, TextAlignment::MiddleLeft);
}

}  // namespace

UIController& BuildGameplayHud(World& world) {
    GameObject& hudObject = world.CreateObject("HUD");
    hudObject.AddComponent<RectTransform>();
    Canvas& canvas = hudObject.AddComponent<Canvas>();
    canvas.referenceResolution = Vec2(1920.0f, 1080.0f);
    // Fit the height on every landscape window as wide as 16:9 or wider;
    // narrower ones (4:3, an upright phone) fit the width, so no button
    // leaves the window.
    canvas.scaleMode = CanvasScaleMode::FitReference;
    UIController& ui = hudObject.AddComponent<UIController>();
    HudReadout& readout = hudObject.AddComponent<HudReadout>();
    hudObject.AddComponent<PauseOnFocusLoss>();
    Transform& root = hudObject.transform;

    BuildAimSurface(world, root);
    Picture(Element(world, "Crosshair", root, kCentre, {96.0f, 96.0f}, {0.0f, 0.0f}),
            HudIcon::Crosshair, false);
    BuildTopLeft(world, root, readout);
    BuildTopRight(world, root, ui, readout);
    BuildLeftHand(world, root, ui);
    BuildRightHand(world, root, ui);
    // The screens last: drawn over the HUD and catching its pointers while open.
    BuildGameplayScreens(world, hudObject, ui);
    return ui;
}

}  // namespace fc
