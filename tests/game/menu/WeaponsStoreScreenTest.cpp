// The weapons store screen as the main menu scene builds it, driven by
// pointer events: the character shown with the screen and only then, the
// elements clear of the menu's top bar and of each other, a walk through
// buying, selecting and play, the drag that turns the character, and the
// character seen by the menu camera in the free middle of the picture.
//
// FC_SCREENSHOT_DIR, when set, names a folder the picture test writes
// weapons_store.png into, for looking at the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/MainMenuScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPlayer.h"
#include "game/menu/WeaponsStore.h"
#include "game/mission/GameVocabulary.h"
#include "tests/game/screens/ScreenTaps.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/SoftwareGlDriver.h"

namespace fc::test {
namespace {

const bool kDriverPinned = PinSoftwareGlDriver();

constexpr Vec2 kWindow{1920.0f, 1080.0f};
constexpr float kTopBar = 140.0f;  // canvas units the menu's back button and balances take

// The menu scene loaded in a world of its own, optionally drawing.
class StoreScreen {
  public:
    explicit StoreScreen(std::unique_ptr<Renderer> renderer = nullptr) {
        Log::SetEcho(false);
        ui = &world.AddSystem<UiSystem>();
        ui->SetWindowSize(kWindow);
        if (renderer) {
            render = &world.AddSystem<RenderSystem>(std::move(renderer));
            render->SetTargetSize(static_cast<int>(kWindow.x), static_cast<int>(kWindow.y));
            render->AttachLayer(ui->DrawList());
        }
        world.Scenes().SetBuildList({{kMainMenuSceneName, BuildMainMenuScene}});
    }
    ~StoreScreen() {
        if (render != nullptr) render->DetachLayer(ui->DrawList());
    }

    // Loads the menu and taps its store button.
    void OpenStore() {
        world.Scenes().LoadScene(0);
        driver.StepFrames(2);
        canvas = world.FindObject(kMainMenuSceneName);
        ASSERT_NE(canvas, nullptr);
        menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(TapButton(*ui, *canvas, "StoreButton"));
        driver.StepFrames(2);
        screen = FindBelow(*canvas, "WeaponsStoreScreen");
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->ActiveInHierarchy());
        store = screen->GetComponent<WeaponsStore>();
        ASSERT_NE(store, nullptr);
    }
    // Taps a button of the store screen (its own, or the menu's back and home on it).
    bool Tap(const char* button) {
        bool tapped = TapButton(*ui, *screen, button);
        driver.StepFrames(2);
        return tapped;
    }
    // The character's root, shown or not.
    GameObject& Character() {
        WeaponsStore* any = world.FindFirst<WeaponsStore>(true);
        EXPECT_NE(any, nullptr);
        return any->menuPlayer->GetTransform().Root().Owner();
    }
    bool Shown(const char* name) {
        GameObject* o = FindBelow(*canvas, name);
        return o != nullptr && o->ActiveInHierarchy();
    }
    UiRect CanvasRectOf(const char* name) {
        GameObject* o = FindBelow(*canvas, name);
        EXPECT_NE(o, nullptr) << name;
        RectTransform* rt = o != nullptr ? o->GetComponent<RectTransform>() : nullptr;
        return rt != nullptr ? rt->CanvasRect() : UiRect{};
    }
    // The window pixel where the menu camera sees a world point.
    Vec2 SeenAt(Vec3 point) {
        GameObject* cam = world.FindObject(kMenuCameraName);
        EXPECT_NE(cam, nullptr);
        Vec3 p = cam->GetComponent<Camera>()->WorldToScreenPoint(point, kWindow);
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        return {p.x, p.y};
    }
    Vec3 BonePosition(const char* bone) {
        return FindBelow(Character(), bone)->transform.Position();
    }

    World world;
    HeadlessDriver driver{world};
    UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;
    GameObject* canvas = nullptr;
    GameObject* screen = nullptr;
    MainMenuController* menu = nullptr;
    WeaponsStore* store = nullptr;
};

TEST(WeaponsStoreScreenTest, CharacterShowsWithTheStoreAndHoldsTheShownWeapon) {
    StoreScreen s;
    s.world.Scenes().LoadScene(0);
    s.driver.StepFrames(2);
    EXPECT_EQ(s.Character().name, "MenuCharacter");
    EXPECT_FALSE(s.Character().ActiveSelf()) << "hidden on the home panel";
    s.OpenStore();
    EXPECT_TRUE(s.Character().ActiveSelf());
    s.driver.RunSeconds(1.2);
    MenuPlayer* player = s.store->menuPlayer.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(FindBelow(s.Character(), "MenuGunM1911")->ActiveSelf());
    // Every slot the store shows has its model.
    for (int item = 0; item < s.store->Count(); ++item) {
        const size_t slot = static_cast<size_t>(item + 2);
        ASSERT_LT(slot, player->playerGuns.size());
        EXPECT_TRUE(player->playerGuns[slot]) << slot;
    }
    ASSERT_TRUE(s.Tap("StoreNextButton"));
    s.driver.RunSeconds(1.2);
    EXPECT_FALSE(FindBelow(s.Character(), "MenuGunM1911")->ActiveSelf());
    EXPECT_TRUE(FindBelow(s.Character(), "MenuGunShotGun")->ActiveSelf());
    // Back to the home panel: the character goes with the screen.
    ASSERT_TRUE(s.Tap("BackButton"));
    EXPECT_FALSE(s.Character().ActiveSelf());
}

TEST(WeaponsStoreScreenTest, ElementsStayOnTheCanvasClearOfTheTopBarAndOfEachOther) {
    StoreScreen s;
    s.OpenStore();
    ASSERT_TRUE(s.Tap("StoreNextButton"));  // an unbought card: the buy button is up
    const Vec2 canvasSize = s.canvas->GetComponent<Canvas>()->SizeFor(kWindow);
    const char* names[] = {"StoreCardViewport", "StorePrevButton", "StoreNextButton",
                           "StoreBuyButton",    "StorePlayButton", "StoreDragArea"};
    std::vector<UiRect> rects;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const UiRect r = s.CanvasRectOf(name);
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.x, canvasSize.x);
        EXPECT_LE(r.max.y, canvasSize.y - kTopBar);
        EXPECT_GT(r.Size().x, 0.0f);
        for (size_t j = 0; j < rects.size(); ++j) {
            const bool overlap = r.min.x < rects[j].max.x && rects[j].min.x < r.max.x &&
                                 r.min.y < rects[j].max.y && rects[j].min.y < r.max.y;
            EXPECT_FALSE(overlap) << "overlaps " << names[j];
        }
        rects.push_back(r);
    }
    // Buy and select share their place: never both are shown.
    const RectTransform* buy =
        FindBelow(*s.screen, "StoreBuyButton")->GetComponent<RectTransform>();
    const RectTransform* select =
        FindBelow(*s.screen, "StoreSelectButton")->GetComponent<RectTransform>();
    EXPECT_EQ(buy->ComputeRect(UiRect{{0.0f, 0.0f}, canvasSize}).min,
              select->ComputeRect(UiRect{{0.0f, 0.0f}, canvasSize}).min);
    EXPECT_EQ(buy->sizeDelta, select->sizeDelta);
}

TEST(WeaponsStoreScreenTest, WalkThroughNotEnoughBuySelectAndPlayByTaps) {
    StoreScreen s;
    s.OpenStore();
    s.driver.RunSeconds(1.0);
    ASSERT_EQ(s.store->currentIndex, 0);
    EXPECT_FALSE(s.Shown("StoreBuyButton")) << "the pistol is owned";
    EXPECT_FALSE(s.Shown("StoreSelectButton")) << "and carried";
    ASSERT_TRUE(s.Tap("StoreNextButton"));
    ASSERT_EQ(s.store->currentIndex, 1);
    // 100 cash and 10 gold on a fresh install buy nothing.
    ASSERT_TRUE(s.Tap("StoreBuyButton"));
    ASSERT_TRUE(s.Shown("StoreNotEnoughPanel"));
    EXPECT_EQ(s.menu->GetTotalCash(), 100);
    ASSERT_TRUE(s.Tap("StoreNotEnoughOkButton"));
    EXPECT_FALSE(s.Shown("StoreNotEnoughPanel"));
    // Rich enough now.
    s.menu->SetTotalCash(20000);
    ASSERT_TRUE(s.Tap("StoreBuyButton"));
    EXPECT_EQ(s.menu->GetTotalCash(), 20100 - 1500);
    EXPECT_FALSE(s.Shown("StoreBuyButton"));
    ASSERT_TRUE(s.Tap("StoreSelectButton"));
    EXPECT_EQ(s.world.Prefs().ReadInt(prefkeys::kCurrentGun, -1), 3);
    EXPECT_FALSE(s.Shown("StoreSelectButton"));
    ASSERT_TRUE(s.Tap("StorePrevButton"));
    ASSERT_TRUE(s.Tap("StorePrevButton"));
    EXPECT_EQ(s.store->currentIndex, s.store->Count() - 1) << "wrapped round to the last";
    ASSERT_TRUE(s.Tap("StorePlayButton"));
    EXPECT_EQ(s.menu->currentIndex, MainMenuController::kMissionScreen);
    EXPECT_EQ(s.world.Prefs().ReadInt("Guns0", -1), 2);
    EXPECT_EQ(s.world.Prefs().ReadInt("Guns1", -1), 3);
    EXPECT_FALSE(s.world.Prefs().HasKey("Guns2"));
    EXPECT_FALSE(s.Character().ActiveSelf()) << "the missions have no character";
}

TEST(WeaponsStoreScreenTest, CharacterStandsInTheFreeMiddleAndADragOverItTurnsIt) {
    StoreScreen s;
    s.OpenStore();
    s.driver.RunSeconds(1.2);
    GameObject* area = FindBelow(*s.canvas, "StoreDragArea");
    ASSERT_NE(area, nullptr);
    // Head, chest and feet are seen inside the picture, over the drag area.
    for (const char* bone : {"Head", "Chest", "Hips"}) {
        SCOPED_TRACE(bone);
        const Vec2 at = s.SeenAt(s.BonePosition(bone));
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, kWindow.x);
        EXPECT_GT(at.y, kTopBar);
        EXPECT_LT(at.y, kWindow.y);
        EXPECT_EQ(s.ui->HitTest(at), area);
    }
    const Vec2 feet = s.SeenAt(s.Character().transform.Position());
    EXPECT_LT(feet.y, kWindow.y) << "the feet are in the picture";
    // A drag to the right over the character turns it to lower angles.
    GameObject* turntable = FindBelow(s.Character(), "MenuCharacterTurntable");
    ASSERT_NE(turntable, nullptr);
    const Vec2 from = s.SeenAt(s.BonePosition("Chest"));
    s.ui->RoutePointers({{4, PointerPhase::Down, from, {0.0f, 0.0f}}});
    s.ui->RoutePointers({{4, PointerPhase::Move, from + Vec2(60.0f, 0.0f), {60.0f, 0.0f}}});
    s.ui->RoutePointers({{4, PointerPhase::Up, from + Vec2(60.0f, 0.0f), {0.0f, 0.0f}}});
    EXPECT_LT((turntable->transform.LocalRotation() * kForward).x, -0.1f);
}

// The picture itself: the character's pixels change when it is hidden, so
// nothing of the interface covers it.
TEST(WeaponsStoreScreenTest, MenuCameraSeesTheCharacterThroughTheInterface) {
    WindowOptions options;
    options.width = static_cast<int>(kWindow.x);
    options.height = static_cast<int>(kWindow.y);
    options.vsync = false;
    options.mode = VideoMode::Offscreen;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) {
        FC_NO_OPENGL("no OpenGL context through the offscreen driver: " << error);
    }
    auto gl = GlRenderer::Create(error);
    ASSERT_TRUE(gl) << error;
    {
        StoreScreen s(std::move(gl));
        s.OpenStore();
        s.driver.RunSeconds(1.5);
        Image shown;
        ASSERT_TRUE(s.render->ReadLastFrame(shown));
        ASSERT_EQ(shown.width, static_cast<int>(kWindow.x));
        if (const char* dir = std::getenv("FC_SCREENSHOT_DIR")) {
            s.render->RequestScreenshot(std::string(dir) + "/weapons_store.png");
            s.driver.StepFrames(1);
            EXPECT_TRUE(s.render->ScreenshotWritten());
        }
        const Vec2 chest = s.SeenAt(s.BonePosition("Chest"));
        s.Character().SetActive(false);
        s.driver.StepFrames(1);
        Image hidden;
        ASSERT_TRUE(s.render->ReadLastFrame(hidden));
        auto pixel = [](const Image& image, Vec2 at) {
            const size_t i =
                (static_cast<size_t>(at.y) * image.width + static_cast<size_t>(at.x)) * 4;
            return Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
        };
        const Vec3 a = pixel(shown, chest);
        const Vec3 b = pixel(hidden, chest);
        EXPECT_GT(glm::length(a - b), 20.0f) << "the chest's pixel does not change without it";
    }
    window.reset();
}

}  // namespace
}  // namespace fc::test
