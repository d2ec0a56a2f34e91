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

TEST_F(GlTextureCacheTest, CopyTellsTheBoxOfItsCoveredTexels) {
    // Alpha per texel of the 16 x 16 picture; the copy is 8 x 8.
    struct Case {
        const char* name;
        int x0, y0, x1, y1;  // the texels with alpha, the rest transparent
        uint8_t alpha;
        TexelBox expected;
    };
    const Case cases[] = {
        {"covered all over", 0, 0, 16, 16, 200, {0, 0, 8, 8}},
        {"a margin around", 4, 2, 12, 6, 255, {2, 1, 6, 3}},
        {"odd edges round outwards", 3, 5, 9, 10, 255, {1, 2, 5, 5}},
        {"one corner texel", 15, 15, 16, 16, 255, {7, 7, 8, 8}},
        {"nothing covered", 0, 0, 0, 0, 255, {}},
    };
    Image picture;  // one picture changed case by case, as a game changes one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++picture.version;
        picture.width = picture.height = 16;
        picture.rgba.assign(16 * 16 * 4, 0);
        for (int y = c.y0; y < c.y1; ++y) {
            for (int x = c.x0; x < c.x1; ++x) {
                uint8_t* texel = &picture.rgba[static_cast<size_t>(y * 16 + x) * 4];
                texel[0] = texel[1] = texel[2] = 90;
                texel[3] = c.alpha;
            }
        }
        cache_->GetShrunk(&picture, 8, 8);
        cache_->EndFrame();
        TexelBox box{-1, -1, -1, -1};
        ASSERT_NE(cache_->GetShrunk(&picture, 8, 8, &box), 0u);
        EXPECT_EQ(box, c.expected) << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1;
        cache_->EndFrame();
    }
}

}  // namespace
}  // namespace fc
