#include "content/scenes/MainMenuScene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/GameplayScreens.h"
#include "content/scenes/MissionSelectionScreen.h"
#include "content/scenes/MoreGamesPanel.h"
#include "content/scenes/StartupScene.h"
#include "content/scenes/WeaponsStoreScreen.h"
#include "content/ui/ScreenIcons.h"
#include "content/ui/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/PolicyUI.h"
#include "game/ui/Loading.h"

namespace fc {

// The menu starts missions by the gameplay scene's own name.
static_assert(std::string_view(MainMenuController::kGameplayScene) == kGameplaySceneName);

namespace {

using namespace screen;

// Canvas units at the 1920 x 1080 reference; every button is at least 120
// tall, what a thumb hits on a small phone.
constexpr Vec2 kWideButton{460.0f, 130.0f};
constexpr Vec2 kTileButton{170.0f, 150.0f};
constexpr Vec2 kNavButton{150.0f, 120.0f};
// The main buttons' plate and the more-games plate, between the title and the bottom row.
constexpr Vec2 kSidePanel{540.0f, 620.0f};
constexpr float kSidePanelY = -20.0f;
constexpr float kTitleSize = 96.0f;
constexpr float kHeadingSize = 80.0f;
constexpr float kLabelSize = 52.0f;
constexpr float kCaptionSize = 30.0f;

// The palette of the gameplay screens; panels let the 3D scene show through.
// The game's palette; the plates let the 3D scene show through, a dialog's
// plate lets nothing through.
const Vec4 kPlateColor = WithAlpha(kPanelColor, 0.78f);
const Vec4 kDialogColor = WithAlpha(kPanelColor, 0.96f);

// The publisher account whose privacy policy the menu's button opens.
constexpr PolicyUI::Accounts kPublisherAccount = PolicyUI::Accounts::Account1;

// Shows the cash and gold bar on the home panel, the mission selection and
// the store only; it lives on the canvas, which is always active.
class MenuBalanceBar : public Component {
  public:
    Handle<GameObject> bar;
    Handle<MainMenuController> menu;

  protected:
    void OnLateUpdate() override {
        GameObject* b = bar.Get();
        MainMenuController* m = menu.Get();
        if (b == nullptr || m == nullptr) return;
        const int shown = m->currentIndex;
        const bool wanted =
            shown >= MainMenuController::kHomeScreen && shown <= MainMenuController::kStoreScreen;
        if (b->ActiveSelf() != wanted) b->SetActive(wanted);
    }
};

// Elements whose centre sits `position` from `anchor` of their parent.
RectTransform& Element(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
                       Vec2 position = Vec2(0.0f)) {
    return AddCentred(world, name, parent, anchor, size, position);
}

Text& AddText(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
              Vec2 position, const std::string& text, float fontSize, Vec4 color = kWhite,
              TextAlignment alignment = TextAlignment::MiddleCenter) {
    return screen::AddText(Element(world, name, parent, anchor, size, position), text, fontSize,
                           color, alignment);
}

UiImage& AddIcon(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
                 Vec2 position, const std::shared_ptr<const Image>& sprite, Vec4 color = kWhite) {
    return AddPicture(Element(world, name, parent, anchor, size, position), sprite, color);
}

// A plate that lets presses through: the ground of a group of buttons.
Transform& AddPanel(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
                    Vec2 position) {
    RectTransform& rt = Element(world, name, parent, anchor, size, position);
    UiImage& plate = rt.GetObject().AddComponent<UiImage>();
    plate.color = kPlateColor;
    plate.raycastTarget = false;
    return rt.GetObject().transform;
}

// `click` runs on a tap while `owner` exists.
Button& Pressable(RectTransform& rt, Vec4 plate, Component& owner, std::function<void()> click) {
    rt.GetObject().AddComponent<UiImage>().color = plate;
    Button& button = rt.GetObject().AddComponent<Button>();
    button.onClick.AddListener(owner, std::move(click));
    return button;
}

// A wide plate: icon on the left, caption beside it.
Button& WideButton(World& world, Transform& parent, const char* name, Vec2 anchor, Vec2 position,
                   const std::shared_ptr<const Image>& icon, const char* caption, Vec4 plate,
                   Component& owner, std::function<void()> click) {
    RectTransform& rt = Element(world, name, parent, anchor, kWideButton, position);
    Button& button = Pressable(rt, plate, owner, std::move(click));
    Transform& t = rt.GetObject().transform;
    AddIcon(world, "Icon", t, kCentre, {84.0f, 84.0f}, {-kWideButton.x * 0.5f + 70.0f, 0.0f}, icon);
    AddText(world, "Caption", t, kCentre, {kWideButton.x - 140.0f, kWideButton.y}, {50.0f, 0.0f},
            caption, kLabelSize);
    return button;
}

// A square plate on `rt`: icon above, a short caption below.
Button& MakeTile(World& world, RectTransform& rt, const std::shared_ptr<const Image>& icon,
                 const char* caption, Vec4 plate, Component& owner, std::function<void()> click) {
    Button& button = Pressable(rt, plate, owner, std::move(click));
    Transform& t = rt.GetObject().transform;
    AddIcon(world, "Icon", t, kCentre, {76.0f, 76.0f}, {0.0f, 22.0f}, icon);
    AddText(world, "Caption", t, kCentre, {kTileButton.x, 40.0f}, {0.0f, -48.0f}, caption,
            kCaptionSize);
    return button;
}

Button& TileButton(World& world, Transform& parent, const char* name, Vec2 anchor, Vec2 position,
                   const std::shared_ptr<const Image>& icon, const char* caption, Vec4 plate,
                   Component& owner, std::function<void()> click) {
    RectTransform& rt = Element(world, name, parent, anchor, kTileButton, position);
    return MakeTile(world, rt, icon, caption, plate, owner, std::move(click));
}

// --- 3D ---------------------------------------------------------------

// What the interface is seen over: a round stage under a dusk sky, lit
// from behind the camera's right shoulder.
void BuildMenuStage(World& world) {
    GameObject& cameraObject = world.CreateObject(kMenuCameraName);
    cameraObject.transform.SetPosition({0.0f, 1.4f, 4.2f});
    cameraObject.transform.LookAt({0.0f, 1.0f, 0.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.clearMode = ClearMode::SkyGradient;
    camera.skyTopColor = {0.06f, 0.08f, 0.12f};
    camera.skyHorizonColor = {0.34f, 0.30f, 0.28f};
    camera.fogEnabled = true;
    camera.fogColor = {0.30f, 0.27f, 0.26f};
    camera.fogStart = 8.0f;
    camera.fogEnd = 40.0f;

    GameObject& light = world.CreateObject("MenuLight");
    light.transform.SetPosition({2.5f, 4.0f, 5.0f});
    light.transform.LookAt({0.0f, 1.0f, 0.0f});
    DirectionalLight& sun = light.AddComponent<DirectionalLight>();
    sun.color = {1.0f, 0.93f, 0.84f};
    sun.ambientColor = {0.28f, 0.30f, 0.36f};
    sun.shadowDistance = 12.0f;

    GameObject& ground = world.CreateObject("MenuGround");
    ground.transform.SetPosition({0.0f, -0.1f, 0.0f});
    ground.transform.SetLocalScale({6.0f, 1.0f, 6.0f});
    ground.AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec4(0.15f, 0.15f, 0.16f, 1.0f));
    GameObject& stage = world.CreateObject("MenuStage");
    stage.transform.SetPosition({0.0f, -0.05f, 0.0f});
    stage.transform.SetLocalScale({2.6f, 0.05f, 2.6f});
    stage.AddComponent<MeshRenderer>(PrimitiveShape::Cylinder, Vec4(0.26f, 0.28f, 0.31f, 1.0f));
}

// --- screens -------------------------------------------------------------

// A screen's root over the whole canvas, without a picture: presses on its
// empty parts go to nothing.
GameObject& ScreenRoot(World& world, const char* name, Transform& canvas) {
    GameObject& root = world.CreateObject(name, &canvas);
    root.AddComponent<RectTransform>().Stretch();
    return root;
}

GameObject& BuildExitScreen(World& world, Transform& canvas, MainMenuController& menu) {
    GameObject& root = ScreenRoot(world, "ExitScreen", canvas);
    root.AddComponent<UiImage>().color = kDim;  // see-through; takes the presses off the menu
    Transform& panel = AddPanel(world, "Panel", root.transform, kCentre, {1000.0f, 560.0f}, {});
    panel.Owner().GetComponent<UiImage>()->color = kDialogColor;
    AddText(world, "Title", panel, kCentre, {1000.0f, 120.0f}, {0.0f, 170.0f}, "QUIT THE GAME?",
            kHeadingSize);
    AddText(world, "Hint", panel, kCentre, {900.0f, 70.0f}, {0.0f, 50.0f},
            "Your progress is saved.", kLabelSize, kGrey);
    MainMenuController* m = &menu;
    WideButton(world, panel, "YesButton", kCentre, {-240.0f, -150.0f}, ScreenIconImages().check,
               "YES", kRedButton, menu, [m] { m->OnExitYesButtonClick(); });
    WideButton(world, panel, "NoButton", kCentre, {240.0f, -150.0f}, ScreenIconImages().cross, "NO",
               kGreenButton, menu, [m] { m->OnBackButtonClick(); });
    return root;
}

// A slider row of the settings panel: icon, caption and a bar whose whole
// height takes a finger.
Slider& SettingsSlider(World& world, Transform& panel, const char* name, float y,
                       const std::shared_ptr<const Image>& icon, const char* caption) {
    AddIcon(world, "Icon", panel, kCentre, {80.0f, 80.0f}, {-400.0f, y}, icon);
    AddText(world, "Caption", panel, kCentre, {220.0f, 80.0f}, {-230.0f, y}, caption, kLabelSize,
            kWhite, TextAlignment::MiddleLeft);
    RectTransform& track = Element(world, name, panel, kCentre, {520.0f, 120.0f}, {190.0f, y});
    track.GetObject().AddComponent<UiImage>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    Transform& t = track.GetObject().transform;
    RectTransform& groove = Element(world, "Groove", t, kCentre, {520.0f, 28.0f});
    groove.GetObject().AddComponent<UiImage>().color = {0.25f, 0.27f, 0.30f, 1.0f};
    GameObject& fill = world.CreateObject("Fill", &groove.GetObject().transform);
    fill.AddComponent<RectTransform>().Stretch();
    fill.AddComponent<UiImage>().color = kGold;
    RectTransform& handle = Element(world, "Handle", t, kCentre, {60.0f, 90.0f});
    handle.GetObject().AddComponent<UiImage>().color = kWhite;
    Slider& slider = track.GetObject().AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle;
    return slider;
}

// The frame-rate row of the settings panel: icon, caption and a button
// that toggles 30/60 and shows the cap in force.
void FrameRateToggle(World& world, Transform& panel, float y, MainMenuController& menu) {
    MainMenuController* m = &menu;
    AddIcon(world, "Icon", panel, kCentre, {80.0f, 80.0f}, {-400.0f, y}, ScreenIconImages().play);
    AddText(world, "Caption", panel, kCentre, {360.0f, 80.0f}, {-160.0f, y}, "FRAME RATE",
            kLabelSize, kWhite, TextAlignment::MiddleLeft);
    RectTransform& rt =
        Element(world, "FrameRateButton", panel, kCentre, {300.0f, 120.0f}, {300.0f, y});
    Pressable(rt, kButtonColor, menu, [m] { m->OnFrameRateToggle(); });
    menu.frameRateText = AddText(world, "Caption", rt.GetObject().transform, kCentre,
                                 {300.0f, 120.0f}, {}, "", kLabelSize);
}

// The info panel: the sound and music levels and the frame rate. A press
// on the dim beside the panel closes it; the panel is the dim's sibling, so
// a press on the panel itself reaches no button.
void BuildSettingsPanel(World& world, Transform& home, MainMenuController& menu) {
    MainMenuController* m = &menu;
    GameObject& root = ScreenRoot(world, "SettingsPanel", home);
    PanelAnimator& anim = root.AddComponent<PanelAnimator>();
    anim.duration = 0.2f;
    GameObject& dim = ScreenRoot(world, "Dim", root.transform);
    Pressable(*dim.GetComponent<RectTransform>(), kDim, menu, [m] {
        m->CloseMenuPanel();
    }).pressedTint = kWhite;
    Transform& panel = AddPanel(world, "Panel", root.transform, kCentre, {1000.0f, 720.0f}, {});
    UiImage& plate = *panel.Owner().GetComponent<UiImage>();
    plate.color = kDialogColor;
    plate.raycastTarget = true;  // holds presses off the dim
    AddText(world, "Title", panel, kCentre, {1000.0f, 120.0f}, {0.0f, 270.0f}, "SETTINGS",
            kHeadingSize);
    Slider& sound =
        SettingsSlider(world, panel, "SoundSlider", 110.0f, ScreenIconImages().speaker, "SOUND");
    sound.onValueChanged.AddListener(menu, [m](float) { m->OnSoundVolumeChange(); });
    Slider& music =
        SettingsSlider(world, panel, "MusicSlider", -50.0f, ScreenIconImages().music, "MUSIC");
    music.onValueChanged.AddListener(menu, [m](float) { m->OnMusicVolumeChange(); });
    FrameRateToggle(world, panel, -210.0f, menu);
    RectTransform& close =
        Element(world, "CloseButton", panel, kTopRight, {120.0f, 120.0f}, {-70.0f, -70.0f});
    Pressable(close, kButtonColor, menu, [m] { m->CloseMenuPanel(); });
    AddIcon(world, "Icon", close.GetObject().transform, kCentre, {70.0f, 70.0f}, {},
            ScreenIconImages().cross);
    menu.soundSlider = sound;
    menu.musicSlider = music;
    menu.infoPanel = root;
    menu.infoAnim = anim;
}

void BuildMainButtons(World& world, Transform& home, MainMenuController& menu) {
    MainMenuController* m = &menu;
    const ScreenIcons& icons = ScreenIconImages();
    Transform& panel =
        AddPanel(world, "MainButtons", home, kLeftEdge, kSidePanel, {320.0f, kSidePanelY});
    WideButton(world, panel, "PlayButton", kCentre, {0.0f, 225.0f}, icons.play, "PLAY",
               kGreenButton, menu, [m] { m->OnNewGameButtonClick(); });
    WideButton(world, panel, "MissionsButton", kCentre, {0.0f, 75.0f}, icons.target, "MISSIONS",
               kButtonColor, menu, [m] { m->OnMissionButtonClick(); });
    WideButton(world, panel, "StoreButton", kCentre, {0.0f, -75.0f}, icons.cart, "STORE",
               kButtonColor, menu, [m] { m->OnStoreButtonClick(); });
    Button& video = WideButton(world, panel, "WatchVideoButton", kCentre, {0.0f, -225.0f},
                               icons.video, "", kGoldButton, menu, [m] { m->OnWatchVideoClick(); });
    // "+50" and a coin: what a watched video pays.
    Transform& t = video.GetObject().transform;
    std::string reward = "+";
    reward += std::to_string(MainMenuController::kRewardedVideoGold);
    AddText(world, "Reward", t, kCentre, {200.0f, 100.0f}, {10.0f, 0.0f}, reward, kLabelSize,
            kWhite, TextAlignment::MiddleRight);
    AddIcon(world, "Coin", t, kCentre, {70.0f, 70.0f}, {160.0f, 0.0f}, icons.coin, kGold);
}

void BuildBottomRow(World& world, Transform& home, MainMenuController& menu,
                    const MenuLinks& links) {
    MainMenuController* m = &menu;
    const ScreenIcons& icons = ScreenIconImages();
    const float y = 105.0f;
    TileButton(world, home, "SettingsButton", kBottomEdge, {-420.0f, y}, icons.gear, "SETTINGS",
               kButtonColor, menu, [m] { m->OpenMenuPanel(); });
    TileButton(world, home, "RateUsButton", kBottomEdge, {-210.0f, y}, icons.star, "RATE US",
               kButtonColor, menu, [m] { m->OnRateUsButtonClick(); });
    TileButton(world, home, "MoreGamesButton", kBottomEdge, {0.0f, y}, icons.grid, "MORE GAMES",
               kButtonColor, menu, [m] { m->OnMoreGameClick(); });
    RectTransform& privacy =
        Element(world, "PrivacyPolicyButton", home, kBottomEdge, kTileButton, {210.0f, y});
    PolicyUI& policy = privacy.GetObject().AddComponent<PolicyUI>();
    policy.accountName = kPublisherAccount;
    policy.privacyPages = links.privacyPages;
    PolicyUI* p = &policy;
    MakeTile(world, privacy, icons.lock, "PRIVACY", kButtonColor, policy,
             [p] { p->PrivacyPolicyBtn(); });
    TileButton(world, home, "ExitButton", kBottomEdge, {420.0f, y}, icons.power, "EXIT", kRedButton,
               menu, [m] { m->OnExitButtonClick(); });
}

GameObject& BuildHomeScreen(World& world, Transform& canvas, MainMenuController& menu,
                            const MenuLinks& links) {
    GameObject& root = ScreenRoot(world, "HomeScreen", canvas);
    Transform& t = root.transform;
    // Over the main buttons and below the balance bar's row, so the two
    // never meet, down to 4:3 windows.
    AddText(world, "Title", t, kTopLeft, {900.0f, 110.0f}, {500.0f, -185.0f}, "FORWARD COVER",
            kTitleSize, kGold);
    BuildMainButtons(world, t, menu);
    // The feed's thumbnails, with their own caption, fill a plate on the right.
    BuildMoreGamesPanel(world, AddPanel(world, "MoreGames", t, kRightEdge, {560.0f, kSidePanel.y},
                                        {-330.0f, kSidePanelY}));
    BuildBottomRow(world, t, menu, links);
    BuildSettingsPanel(world, t, menu);  // last: over the rest of the home panel
    return root;
}

// Back and home, top left, on a screen another builder made.
void AddNavigation(World& world, GameObject& screen, MainMenuController& menu) {
    MainMenuController* m = &menu;
    const ScreenIcons& icons = ScreenIconImages();
    RectTransform& back =
        Element(world, "BackButton", screen.transform, kTopLeft, kNavButton, {105.0f, -90.0f});
    Pressable(back, kButtonColor, menu, [m] { m->OnBackButtonClick(); });
    AddIcon(world, "Icon", back.GetObject().transform, kCentre, {80.0f, 80.0f}, {}, icons.back);
    RectTransform& home =
        Element(world, "HomeButton", screen.transform, kTopLeft, kNavButton, {275.0f, -90.0f});
    Pressable(home, kButtonColor, menu, [m] { m->OnMenuButtonClick(); });
    AddIcon(world, "Icon", home.GetObject().transform, kCentre, {80.0f, 80.0f}, {}, icons.home);
}

// Top right: the saved cash and gold, written by the controller.
void BuildBalanceBar(World& world, Transform& canvas, MainMenuController& menu,
                     MenuBalanceBar& watcher) {
    const ScreenIcons& icons = ScreenIconImages();
    GameObject& bar = world.CreateObject("BalanceBar", &canvas);
    bar.AddComponent<RectTransform>().Stretch();
    Transform& cash =
        AddPanel(world, "Cash", bar.transform, kTopRight, {340.0f, 100.0f}, {-560.0f, -75.0f});
    AddIcon(world, "Icon", cash, kCentre, {80.0f, 80.0f}, {-115.0f, 0.0f}, icons.note, kCashGreen);
    menu.cashText = AddText(world, "CashText", cash, kCentre, {220.0f, 90.0f}, {45.0f, 0.0f}, "",
                            kLabelSize, kCashGreen, TextAlignment::MiddleLeft);
    Transform& gold =
        AddPanel(world, "Gold", bar.transform, kTopRight, {300.0f, 100.0f}, {-215.0f, -75.0f});
    AddIcon(world, "Icon", gold, kCentre, {80.0f, 80.0f}, {-95.0f, 0.0f}, icons.coin, kGold);
    menu.goldText = AddText(world, "GoldText", gold, kCentre, {180.0f, 90.0f}, {45.0f, 0.0f}, "",
                            kLabelSize, kGold, TextAlignment::MiddleLeft);
    watcher.bar = bar;
    watcher.menu = menu;
}

}  // namespace

void BuildMainMenuScene(World& world) {
    BuildMenuStage(world);
    const MenuLinks links =
        MenuLinks::LoadOrEmpty(std::string(FC_CONTENT_DIR) + "/data/links.json");

    GameObject& canvasObject = world.CreateObject(kMainMenuSceneName);
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = Vec2(1920.0f, 1080.0f);
    canvas.matchWidthOrHeight = 1.0f;
    MainMenuController& menu = canvasObject.AddComponent<MainMenuController>();
    menu.developerPage = links.developerPage;
    menu.productPage = links.productPage;
    MenuBalanceBar& watcher = canvasObject.AddComponent<MenuBalanceBar>();
    Transform& t = canvasObject.transform;

    // Child order is drawing order: the bar over the screens it shows on,
    // the exit confirmation and the loading screen over everything.
    GameObject& home = BuildHomeScreen(world, t, menu, links);
    GameObject& missions = BuildMissionSelectionScreen(world, t);
    AddNavigation(world, missions, menu);
    GameObject& store = BuildWeaponsStoreScreen(world, t);
    AddNavigation(world, store, menu);
    BuildBalanceBar(world, t, menu, watcher);
    GameObject& exit = BuildExitScreen(world, t, menu);
    Loading& loading = BuildLoadingScreen(world, t);

    menu.screens = {exit, home, missions, store, loading.GetObject()};
    // The menu opens on the home panel; the others wait inactive, so nothing
    // of them is created before they are first shown.
    for (GameObject* hidden : {&exit, &missions, &store}) hidden->SetActive(false);
}

}  // namespace fc
