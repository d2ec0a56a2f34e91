// The game as shipped, headless, from the start-up splash through every
// main-menu screen to a mission, by pointer presses routed through the
// interface system only: settings and their sliders, the store, developer
// and privacy pages (the rewarded video is the ad manager's tests'), the quit confirmation, the
// store, back and home, the mission selection with its pop-up, and the loading screen that ends in
// the gameplay scene.
//
// With FC_MENU_PICTURES set to a folder (and an OpenGL context), each
// screen of the walk is also drawn offscreen into <folder>/menu-<n>-<name>.png,
// for a person to look at; without it nothing is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuLinks.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "tests/game/screens/ScreenTaps.h"
#include "tests/support/SoftwareGlDriver.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec2 kWindow{1280.0f, 720.0f};
// The weapons store's button that goes on to the mission selection.
constexpr const char* kStorePlayButton = "StorePlayButton";

// Pictures of the walk, when asked for: an offscreen context and a renderer
// drawing the world's 3D scene under its interface.
class WalkPictures {
  public:
    WalkPictures() {
        const char* folder = std::getenv("FC_MENU_PICTURES");
        if (folder == nullptr || *folder == '\0') return;
        (void)PinSoftwareGlDriver();
        folder_ = folder;
        WindowOptions options;
        options.width = static_cast<int>(kWindow.x);
        options.height = static_cast<int>(kWindow.y);
        options.vsync = false;
        options.mode = VideoMode::Offscreen;
        std::string error;
        window_ = Window::Open(options, error);
        if (window_) renderer_ = GlRenderer::Create(error);
        if (!renderer_) ADD_FAILURE() << "FC_MENU_PICTURES set, but no OpenGL: " << error;
    }
    // Adds the renderer to `world` (after its interface system).
    void Attach(World& world, UiSystem& ui) {
        if (!renderer_) return;
        render_ = &world.AddSystem<RenderSystem>(std::move(renderer_));
        render_->AttachLayer(ui.DrawList());
        const Vec2 drawable = window_->DrawableSize();
        render_->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                               window_->Size());
    }
    // Draws the next frame into a picture named after the screen.
    void Take(HeadlessDriver& driver, const std::string& name) {
        if (render_ == nullptr) return;
        render_->RequestScreenshot(folder_ + "/menu-" + std::to_string(++count_) + "-" + name +
                                   ".png");
        driver.StepFrames(1, kFrame);
        EXPECT_TRUE(render_->ScreenshotWritten()) << name;
    }
    // The world goes first: its renderer holds objects of the context.
    void Detach() { render_ = nullptr; }
    ~WalkPictures() { window_.reset(); }

  private:
    std::string folder_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    RenderSystem* render_ = nullptr;
    int count_ = 0;
};

class MenuWalkTest : public ::testing::Test {
  protected:
    MenuWalkTest() {
        Log::SetEcho(false);
        world = std::make_unique<World>();
        world->MakeCurrent();
        // Ads off, as after their removal was bought: an interstitial over the
        // menu would take the presses of the walk at times of the ad service's choosing.
        world->Prefs().WriteInt(prefkeys::kShowAds, 0);
        StartGame(*world);  // at the start-up scene, on to the menu
        ui = &world->AddSystem<UiSystem>();
        ui->SetWindowSize(kWindow);
        app = &world->AddSystem<Application>([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        pictures.Attach(*world, *ui);
        driver = std::make_unique<HeadlessDriver>(*world);
    }
    ~MenuWalkTest() override {
        driver.reset();
        world.reset();
        pictures.Detach();
    }

    void Step(int frames) { driver->StepFrames(frames, kFrame); }
    std::string SceneName() const {
        const auto& loaded = world->Scenes().LoadedScenes();
        return loaded.empty() ? std::string() : loaded.front().name;
    }
    // Steps until the only loaded scene is `name`; the names seen on the way in order.
    std::vector<std::string> StepUntilScene(const std::string& name, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            const std::string now = SceneName();
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            if (now == name && world->Scenes().LoadedScenes().size() == 1) break;
            Step(1);
        }
        return seen;
    }
    MainMenuController& Menu() {
        MainMenuController* menu = MainMenuController::Instance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    GameObject& Canvas() { return *world->FindObject(kMainMenuSceneName); }
    // Taps `button` of the shown screen (or else of the canvas: the balance
    // bar), then lets a frame lay out what it opened.
    void Tap(const char* button) {
        GameObject* screen = Menu().screens[static_cast<size_t>(Menu().currentIndex)].Get();
        GameObject& root = screen != nullptr && FindBelow(*screen, button) ? *screen : Canvas();
        ASSERT_TRUE(TapButton(*ui, root, button));
        Step(1);
    }
    // Presses the slider `name` at `fraction` of its length.
    void PressSlider(const char* name, float fraction) {
        GameObject* slider = FindBelow(Canvas(), name);
        ASSERT_NE(slider, nullptr);
        const UiRect r = slider->GetComponent<RectTransform>()->WindowRect();
        const Vec2 at{r.min.x + (r.max.x - r.min.x) * fraction, (r.min.y + r.max.y) * 0.5f};
        ui->RoutePointers({{3, PointerPhase::Down, at, {}}, {3, PointerPhase::Up, at, {}}});
        Step(1);
    }
    void ExpectScreen(int index, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Menu().currentIndex, index);
        for (size_t i = 0; i < Menu().screens.size(); ++i) {
            EXPECT_EQ(Menu().screens[i]->ActiveSelf(), static_cast<int>(i) == index) << i;
        }
        const bool totals =
            index >= MainMenuController::kHomeScreen && index <= MainMenuController::kStoreScreen;
        EXPECT_EQ(FindBelow(Canvas(), "BalanceBar")->ActiveSelf(), totals) << "cash and gold bar";
        pictures.Take(*driver, name);
    }

    WalkPictures pictures;  // first made, last gone: the context outlives the world
    std::unique_ptr<World> world;
    std::unique_ptr<HeadlessDriver> driver;
    UiSystem* ui = nullptr;
    Application* app = nullptr;
    std::vector<std::string> opened;
};

TEST_F(MenuWalkTest, FromTheSplashThroughEveryScreenToAMission) {
    const MenuLinks links =
        MenuLinks::LoadOrEmpty(std::string(FC_CONTENT_DIR) + "/data/links.json");
    EXPECT_EQ(StepUntilScene(kMainMenuSceneName, 120),
              (std::vector<std::string>{"", kStartupSceneName, kMainMenuSceneName}));
    Step(2);  // started and laid out
    ExpectScreen(MainMenuController::kHomeScreen, "home");
    EXPECT_EQ(FindBelow(Canvas(), "CashText")->GetComponent<Text>()->text, "100");
    EXPECT_EQ(FindBelow(Canvas(), "GoldText")->GetComponent<Text>()->text, "10");
    EXPECT_EQ(world->Prefs().ReadInt(prefkeys::kTotalCash, -1), 100);

    // Settings: the info panel over the home panel, its sliders store the levels.
    Tap("SettingsButton");
    Step(15);  // opened fully
    GameObject* settings = FindBelow(Canvas(), "SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->ActiveInHierarchy());
    pictures.Take(*driver, "settings");
    PressSlider("SoundSlider", 0.8f);
    PressSlider("MusicSlider", 0.25f);
    EXPECT_NEAR(world->Prefs().ReadFloat(prefkeys::kSoundVolume, -1.0f), 0.8f, 0.03f);
    EXPECT_NEAR(world->Prefs().ReadFloat(prefkeys::kMusicVolume, -1.0f), 0.25f, 0.03f);
    // The frame-rate toggle stores 30 and asks the app for it at once.
    Tap("FrameRateButton");
    EXPECT_EQ(world->Prefs().ReadInt(prefkeys::kFrameRateCap, -1), 30);
    EXPECT_EQ(app->RequestedFrameRate(), 30);
    pictures.Take(*driver, "settings-30fps");
    // A press on the panel between its controls keeps it open; its close button closes it.
    const UiRect panel = FindBelow(*settings, "Panel")->GetComponent<RectTransform>()->WindowRect();
    const Vec2 onPanel{(panel.min.x + panel.max.x) * 0.5f, panel.min.y + 20.0f};
    ui->RoutePointers({{4, PointerPhase::Down, onPanel, {}}, {4, PointerPhase::Up, onPanel, {}}});
    Step(15);
    EXPECT_TRUE(settings->ActiveSelf());
    Tap("CloseButton");
    Step(15);
    EXPECT_FALSE(settings->ActiveSelf());

    // The links open the settings' pages.
    Tap("RateUsButton");
    Tap("MoreGamesButton");
    Tap("PrivacyPolicyButton");
    EXPECT_EQ(opened, (std::vector<std::string>{links.productPage, links.developerPage,
                                                links.privacyPages[0]}));

    // Quitting asks first; no keeps the game.
    Tap("ExitButton");
    ExpectScreen(MainMenuController::kExitScreen, "exit");
    Tap("NoButton");
    ExpectScreen(MainMenuController::kHomeScreen, "home-again");
    EXPECT_FALSE(app->QuitRequested());

    // A new game opens the store; back and home lead out of it.
    Tap("PlayButton");
    ExpectScreen(MainMenuController::kStoreScreen, "store");
    Tap("BackButton");
    ExpectScreen(MainMenuController::kHomeScreen, "home-from-store");
    Tap("StoreButton");
    Tap("HomeButton");
    ExpectScreen(MainMenuController::kHomeScreen, "home-by-home");

    // The missions and back home; then the store's play leads on to the
    // missions, and back twice shows the store and the missions again.
    Tap("MissionsButton");
    ExpectScreen(MainMenuController::kMissionScreen, "missions");
    Tap("BackButton");
    ExpectScreen(MainMenuController::kHomeScreen, "home-from-missions");
    Tap("StoreButton");
    Tap(kStorePlayButton);
    ExpectScreen(MainMenuController::kMissionScreen, "missions-from-store");
    Tap("BackButton");
    ExpectScreen(MainMenuController::kStoreScreen, "store-by-back");
    Tap("BackButton");
    ExpectScreen(MainMenuController::kMissionScreen, "missions-by-back");

    // Mission 1: its tile, the pop-up's play, the loading screen, the mission.
    Tap("MissionTile1");
    Step(30);  // the pop-up grown
    pictures.Take(*driver, "mission-pop-up");
    Tap("PopUpPlayButton");
    EXPECT_EQ(world->Prefs().ReadInt(prefkeys::kCurrentMission, -1), 1);
    ExpectScreen(MainMenuController::kLoadingScreen, "loading");
    EXPECT_EQ(StepUntilScene(kGameplaySceneName, 30),
              (std::vector<std::string>{kMainMenuSceneName, kGameplaySceneName}));
    Step(2);
    GameController* mission = GameController::Instance();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->level, 1);
    EXPECT_EQ(MainMenuController::Instance(), nullptr) << "the menu is gone";
    pictures.Take(*driver, "mission");
}

TEST_F(MenuWalkTest, QuitAfterConfirmationAsksTheApplicationToEnd) {
    StepUntilScene(kMainMenuSceneName, 120);
    Step(2);
    Tap("ExitButton");
    EXPECT_FALSE(app->QuitRequested());
    Tap("YesButton");
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace fc::test
