// The shrunk copies of pictures for drawing them one texel to a pixel:
// made for a size held two frames running, never for one that changes
// every frame (an animated size or picture), remade after a change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlTextureCache.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"

namespace fc {
namespace {

class GlTextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!gl_.Open(test::GlApi::Desktop, 64, 64, error)) {
            FC_NO_OPENGL("no OpenGL context through the offscreen driver: " << error);
        }
        cache_ = std::make_unique<GlTextureCache>();
        cache_->Init();
        picture_.width = picture_.height = 16;
        picture_.rgba.assign(16 * 16 * 4, 200);
        picture_.version = 1;
    }
    void TearDown() override { cache_.reset(); }  // before the context

    test::OffscreenGl gl_;
    std::unique_ptr<GlTextureCache> cache_;
    Image picture_;
};

TEST_F(GlTextureCacheTest, CopyIsMadeForASizeHeldTwoFramesRunning) {
    EXPECT_EQ(cache_->GetShrunk(&picture_, 8, 8), 0u) << "first frame at this size";
    EXPECT_EQ(cache_->GetShrunk(&picture_, 8, 8), 0u) << "the same frame again";
    cache_->EndFrame();
    unsigned int copy = cache_->GetShrunk(&picture_, 8, 8);
    EXPECT_NE(copy, 0u) << "second frame running";
    cache_->EndFrame();
    EXPECT_EQ(cache_->GetShrunk(&picture_, 8, 8), copy) << "kept while drawn";

    // An animated size never settles: no copy, however long it goes on.
    for (int size = 9; size <= 15; ++size) {
        cache_->EndFrame();
        EXPECT_EQ(cache_->GetShrunk(&picture_, size, size), 0u) << size;
    }
    // A gap of a frame starts the count again.
    cache_->EndFrame();
    EXPECT_EQ(cache_->GetShrunk(&picture_, 12, 6), 0u);
    cache_->EndFrame();
    cache_->EndFrame();
    EXPECT_EQ(cache_->GetShrunk(&picture_, 12, 6), 0u) << "made after a frame's gap";
    cache_->EndFrame();
    EXPECT_NE(cache_->GetShrunk(&picture_, 12, 6), 0u);
}

TEST_F(GlTextureCacheTest, ChangedPictureIsShrunkAgainOnceItHoldsStill) {
    cache_->GetShrunk(&picture_, 8, 8);
    cache_->EndFrame();
    ASSERT_NE(cache_->GetShrunk(&picture_, 8, 8), 0u);
    for (int frame = 0; frame < 3; ++frame) {  // a picture changing every frame
        ++picture_.version;
        cache_->EndFrame();
        EXPECT_EQ(cache_->GetShrunk(&picture_, 8, 8), 0u) << frame;
    }
    cache_->EndFrame();
    EXPECT_NE(cache_->GetShrunk(&picture_, 8, 8), 0u) << "the same version two frames running";
}

TEST_F(GlTextureCacheTest, NoCopyLargerThanThePictureOrOfNothing) {
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache_->GetShrunk(&picture_, 17, 8), 0u);
        EXPECT_EQ(cache_->GetShrunk(&picture_, 8, 0), 0u);
        EXPECT_EQ(cache_->GetShrunk(nullptr, 8, 8), 0u);
        Image empty;
        EXPECT_EQ(cache_->GetShrunk(&empty, 1, 1), 0u);
        cache_->EndFrame();
    }
}

}  // namespace
}  // namespace fc
