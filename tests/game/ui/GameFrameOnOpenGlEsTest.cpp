// A frame of mission 1 as the game draws it, the 3D scene under the gameplay
// HUD, on desktop OpenGL and on OpenGL ES 3.0 (the phones' API): the same
// picture on both, drawn without a call the ES context refuses. Without an
// OpenGL context the test skips, or fails when CI is set (see
// OpenGlRequirement.h). FC_TEST_PICTURES names a folder to keep the pictures in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GlErrors.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/PictureDifference.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The game world of one API, drawn by the offscreen renderer.
class GameFrame {
  public:
    // False with `error` filled when there is no context (`noContext`) or no renderer.
    bool Open(GlApi api, std::string& error, bool& noContext) {
        noContext = false;
        if (!gl_.Open(api, kWidth, kHeight, error)) {
            noContext = !gl_.window;
            return false;
        }
        world_ = std::make_unique<World>();
        world_->MakeCurrent();
        ui_ = &world_->AddSystem<UiSystem>();
        ui_->SetWindowSize(gl_.window->Size());
        render_ = &world_->AddSystem<RenderSystem>(std::move(gl_.renderer));
        render_->AttachLayer(ui_->DrawList());
        const Vec2 drawable = gl_.window->DrawableSize();
        render_->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                               gl_.window->Size());
        StartGame(*world_, {.firstScene = 1});
        driver_ = std::make_unique<HeadlessDriver>(*world_);
        return true;
    }
    ~GameFrame() {
        driver_.reset();
        world_.reset();  // the renderer goes before its context
        gl_.Close();
    }
    void Step(int frames) { driver_->StepFrames(frames, kFrame); }
    bool Picture(Image& out) { return render_->ReadLastFrame(out); }
    const RenderFrame& LastFrame() const { return render_->LastFrame(); }
    World& world() { return *world_; }
    const DrawList2D& Hud() const { return ui_->DrawList(); }

  private:
    OffscreenGl gl_;
    std::unique_ptr<World> world_;
    UiSystem* ui_ = nullptr;
    RenderSystem* render_ = nullptr;
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST(GameFrameOnOpenGlEsTest, MissionFrameWithItsHudMatchesDesktopOpenGl) {
    Log::SetEcho(false);
    Image pictures[2];
    for (GlApi api : {GlApi::Desktop, GlApi::Es}) {
        SCOPED_TRACE(GlApiName(api));
        GameFrame game;
        std::string error;
        bool noContext = false;
        if (!game.Open(api, error, noContext)) {
            if (noContext) {
                FC_NO_OPENGL("no " << GlApiName(api)
                                   << " context through the offscreen driver: " << error);
            }
            FAIL() << "renderer not built: " << error;
        }
        game.Step(3);  // the scene loads, the HUD lays out, a frame is drawn
        EXPECT_EQ(TakeGlErrors(), "");
        ASSERT_NE(game.world().FindObject("FireButton"), nullptr) << "no HUD";
        const RenderFrame& frame = game.LastFrame();
        EXPECT_TRUE(frame.hasCamera);
        EXPECT_FALSE(frame.batches.empty());
        ASSERT_FALSE(game.Hud().batches.empty()) << "the HUD drew nothing";
        Image& picture = pictures[api == GlApi::Es ? 1 : 0];
        ASSERT_TRUE(game.Picture(picture));
    }
    PictureDifference d = Compare(pictures[0], pictures[1]);
    EXPECT_LT(d.offShare, 0.001) << "largest channel difference " << d.largest;
    EXPECT_LE(d.largest, 8);
    if (const char* keep = std::getenv("FC_TEST_PICTURES"); keep != nullptr && *keep != '\0') {
        PngWriter::Write(pictures[0], std::string(keep) + "/mission-desktop.png");
        PngWriter::Write(pictures[1], std::string(keep) + "/mission-es.png");
    }
}

}  // namespace
}  // namespace fc::test
