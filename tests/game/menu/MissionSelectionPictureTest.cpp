// The mission selection screen drawn through the offscreen OpenGL driver:
// the first page, the pop-up of an open mission, the second page and the
// pop-up of a locked one, checked at a few pixels. The pictures are written
// as PNG to the folder named by FC_TEST_PICTURES when it is set (to look
// at them), else to a scratch folder. Without an OpenGL context the test
// skips, or fails when CI is set (see OpenGlRequirement.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/MissionSelectionScreen.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"
#include "game/menu/MissionSelection.h"
#include "game/mission/GameVocabulary.h"
#include "tests/game/screens/ScreenTaps.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/SoftwareGlDriver.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

const bool kDriverPinned = PinSoftwareGlDriver();

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Rgb {
    int r, g, b;
};

class MissionSelectionPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.mode = VideoMode::Offscreen;
        std::string error;
        window_ = Window::Open(options, error);
        if (!window_) {
            FC_NO_OPENGL("no OpenGL context through the offscreen driver: " << error);
        }
        auto gl = GlRenderer::Create(error);
        ASSERT_TRUE(gl) << error;
        world_ = std::make_unique<World>();
        ui_ = &world_->AddSystem<UiSystem>();
        ui_->SetWindowSize(window_->Size());
        render_ = &world_->AddSystem<RenderSystem>(std::move(gl));
        const Vec2 drawable = window_->DrawableSize();
        render_->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                               window_->Size());
        render_->AttachLayer(ui_->DrawList());
        driver_ = std::make_unique<HeadlessDriver>(*world_);
        const char* keep = std::getenv("FC_TEST_PICTURES");
        folder_ = keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : scratch_.Path();
    }
    void TearDown() override {
        driver_.reset();
        world_.reset();  // the renderer goes before its context
        window_.reset();
    }

    // The menu's canvas over a plain backdrop, standing in for its 3D stage.
    GameObject& BuildScreen(int missions) {
        GameObject& canvas = world_->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& backdrop = world_->CreateObject("Backdrop", &canvas.transform);
        backdrop.AddComponent<RectTransform>().Stretch();
        backdrop.AddComponent<UiImage>().color = {0.30f, 0.36f, 0.42f, 1.0f};
        return BuildMissionSelectionScreen(*world_, canvas.transform, missions);
    }

    // Draws the next frame into `name`.png and keeps it for the pixel checks.
    void Shoot(const std::string& name) {
        const std::filesystem::path path = folder_ / (name + ".png");
        render_->RequestScreenshot(path.string());
        driver_->StepFrames(1, kFrame);
        EXPECT_TRUE(render_->ScreenshotWritten()) << path;
        ASSERT_TRUE(render_->ReadLastFrame(picture_));
    }
    // The pixel at a canvas point (canvas units, +y up, 1920 x 1080).
    Rgb At(Vec2 canvasPoint) const {
        const int x = static_cast<int>(canvasPoint.x * picture_.width / kWidth);
        const int y = static_cast<int>((kHeight - canvasPoint.y) * picture_.height / kHeight);
        const uint8_t* p = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    void Run(int frames) { driver_->StepFrames(frames, kFrame); }

    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<HeadlessDriver> driver_;
    UiSystem* ui_ = nullptr;
    RenderSystem* render_ = nullptr;
    TempFolder scratch_;
    std::filesystem::path folder_;
    Image picture_;
};

TEST_F(MissionSelectionPictureTest, TheScreenShowsItsTilesPagesAndPopUps) {
    world_->Prefs().WriteInt(prefkeys::kUnlockedMission, 3);
    GameObject& screen = BuildScreen(20);
    Run(2);
    Shoot("mission-selection-page1");
    // Tile 1 (open) shows its gold sight at the middle of its picture; tile 4
    // (locked) its grey padlock; between the tiles the page plate.
    const Vec2 tile1{960.0f - 640.0f, 510.0f + 160.0f + 40.0f};
    const Rgb sight = At(tile1 + Vec2(0.0f, -50.0f));  // the sight's lower arm
    EXPECT_GT(sight.r, sight.b + 100);
    const Rgb lock =
        At({960.0f + 320.0f + 40.0f, 510.0f + 160.0f + 40.0f - 45.0f});  // the lock body
    EXPECT_NEAR(lock.r, lock.b, 30);
    EXPECT_GT(lock.r, 100);

    ASSERT_TRUE(TapButton(*ui_, screen, "MissionTile3"));
    Run(70);
    Shoot("mission-selection-popup-open");
    // The desert picture's sky in the pop-up's upper part.
    const Rgb sky = At({960.0f, 510.0f + 120.0f + 170.0f});
    EXPECT_GT(sky.b, sky.r);

    ASSERT_TRUE(TapButton(*ui_, screen, "PopUpCloseButton"));
    Run(1);
    ASSERT_TRUE(TapButton(*ui_, screen, "PageRightButton"));
    Run(30);
    Shoot("mission-selection-page2");
    ASSERT_TRUE(TapButton(*ui_, screen, "MissionTile12"));
    Run(70);
    Shoot("mission-selection-popup-locked");
    // The snow picture's ground, near white, at the bottom of the pop-up's picture.
    const Rgb snow = At({960.0f, 510.0f + 120.0f - 170.0f});
    EXPECT_GT(snow.r, 200);
    EXPECT_GT(snow.b, 200);
}

}  // namespace
}  // namespace fc::test
