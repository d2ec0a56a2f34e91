// Shrinking a picture for drawing it one texel to a pixel: area means with
// colour weighted by alpha, refused sizes, the same size unchanged.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/PictureResampler.h"

namespace fc {
namespace {

using Rgba = std::vector<uint8_t>;

Rgba Picture(int w, int h, auto pixel) {
    Rgba out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto p = pixel(x, y);
            for (int c = 0; c < 4; ++c) out[(static_cast<size_t>(y) * w + x) * 4 + c] = p[c];
        }
    }
    return out;
}

TEST(PictureResamplerTest, HalvingAveragesEachTwoByTwoWeightingColourByAlpha) {
    // Columns: opaque red, transparent green, opaque grey 100, opaque grey 200.
    Rgba src = Picture(4, 2, [](int x, int) -> std::array<uint8_t, 4> {
        switch (x) {
            case 0:
                return {255, 0, 0, 255};
            case 1:
                return {0, 255, 0, 0};
            case 2:
                return {100, 100, 100, 255};
            default:
                return {200, 200, 200, 255};
        }
    });
    Rgba out;
    ASSERT_TRUE(PictureResampler::Shrink(src.data(), 4, 2, 2, 1, out));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(Rgba(out.begin(), out.begin() + 4), (Rgba{255, 0, 0, 128}))
        << "a transparent texel must lend no colour";
    EXPECT_EQ(Rgba(out.begin() + 4, out.end()), (Rgba{150, 150, 150, 255}));
}

TEST(PictureResamplerTest, UnevenRatiosKeepTheCoverageAndTheSameSizeKeepsTheBytes) {
    // A 5-wide opaque bar over transparency in a 7 x 7 picture, shrunk to 3 x 3:
    // the mean alpha is kept (within rounding), and no texel leaves 0..255.
    Rgba src = Picture(7, 7, [](int x, int y) -> std::array<uint8_t, 4> {
        bool bar = x >= 1 && x <= 5 && y == 3;
        return {200, 50, 10, static_cast<uint8_t>(bar ? 255 : 0)};
    });
    Rgba out;
    ASSERT_TRUE(PictureResampler::Shrink(src.data(), 7, 7, 3, 3, out));
    double alpha = 0.0;
    for (size_t i = 3; i < out.size(); i += 4) alpha += out[i];
    EXPECT_NEAR(alpha / 9.0, 255.0 * 5.0 / 49.0, 1.0);
    for (size_t i = 0; i < out.size(); i += 4) {
        if (out[i + 3] == 0) continue;
        EXPECT_EQ(out[i], 200);
        EXPECT_EQ(out[i + 1], 50);
        EXPECT_EQ(out[i + 2], 10);
    }
    Rgba same;
    ASSERT_TRUE(PictureResampler::Shrink(src.data(), 7, 7, 7, 7, same));
    EXPECT_EQ(same, src);
}

TEST(PictureResamplerTest, RefusesSizesItCannotShrinkTo) {
    Rgba src(4 * 4 * 4, 255);
    struct Case {
        const char* name;
        int dw, dh;
    } const cases[] = {{"wider", 5, 4}, {"taller", 4, 5}, {"no width", 0, 2}, {"negative", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rgba out{1, 2, 3};
        EXPECT_FALSE(PictureResampler::Shrink(src.data(), 4, 4, c.dw, c.dh, out));
        EXPECT_EQ(out, (Rgba{1, 2, 3})) << "touched on refusal";
    }
    Rgba out;
    EXPECT_FALSE(PictureResampler::Shrink(nullptr, 4, 4, 2, 2, out));
    Rgba wide(1025 * 1 * 4, 255);
    EXPECT_FALSE(PictureResampler::Shrink(wide.data(), 1025, 1, 512, 1, out)) << "past the limit";
    EXPECT_TRUE(PictureResampler::Shrink(wide.data(), 1024, 1, 512, 1, out));
}

}  // namespace
}  // namespace fc
