// Filled images (bars and round fills) and text from the TrueType atlas or
// the built-in fallback font, as triangles in the draw list.
#include "UiFixture.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Builds one element on the canvas, runs a frame so the interface rebuilds its draw list, then
// measures the resulting vertices, indices and batches against window coordinates. The helpers
// reduce a draw list to a total area or a bounding box, so the checks do not depend on how a shape
// is split into triangles. The radial cases add a point-in-triangle search, because area alone
// cannot tell which way a fill sweeps. Component fields are set first and take effect in the next
// Frame(), so each change is followed by a frame before the list is read again.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Adds unsigned areas, so winding does not matter, but overlapping triangles would count twice and
// push the sum above the visible area.
float DrawnArea(const DrawList2D& list) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        area += TriangleArea(list.vertices[list.indices[i]].position,
                             list.vertices[list.indices[i + 1]].position,
                             list.vertices[list.indices[i + 2]].position);
    }
    return area;
}

UiRect Bounds(const DrawList2D& list) {
    // Starts inside out so the first vertex replaces both corners. A list without vertices returns
    // this inverted rectangle, with min above max.
    UiRect r{Vec2(1e9f), Vec2(-1e9f)};
    for (const auto& v : list.vertices) {
        r.min = glm::min(r.min, v.position);
        r.max = glm::max(r.max, v.position);
    }
    return r;
}

void ExpectNearRect(const UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-2f);
    EXPECT_NEAR(r.min.y, min.y, 1e-2f);
    EXPECT_NEAR(r.max.x, max.x, 1e-2f);
    EXPECT_NEAR(r.max.y, max.y, 1e-2f);
}

// Bounds of everything after the first quad (a label's background).
UiRect GlyphBounds(const DrawList2D& list) {
    // Works on a copy because the list belongs to the interface. The indices are left pointing at
    // the old positions, which is harmless as Bounds reads vertices only. The list must hold at
    // least the four background vertices, or the erase runs past the end.
    DrawList2D glyphs = list;
    glyphs.vertices.erase(glyphs.vertices.begin(), glyphs.vertices.begin() + 4);
    return Bounds(glyphs);
}

class ImageTextTest : public UiFixture {
  protected:
    // A 400 x 400 square centred on the canvas: window x 760..1160, y 340..740.
    RectTransform& box = Element("Box", {0.5f, 0.5f}, {400.0f, 400.0f});
};

TEST_F(ImageTextTest, HorizontalFillCutsThePictureFromItsOrigin) {
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 2;
    // 2 x 2 pixels of four bytes each make 16 bytes.
    picture->rgba.assign(16, 255);
    auto& image = box.GetObject().AddComponent<UiImage>();
    image.sprite = picture;
    image.type = ImageType::Filled;
    image.fillAmount = 0.25f;
    Frame();
    const DrawList2D& list = ui.DrawList();
    // Stops the test here if there is no batch, since the next line reads the first one.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].image, picture.get());
    // A quarter of the 400-wide box is 100, so the fill ends at x 860 and keeps its full height.
    ExpectNearRect(Bounds(list), {760, 340}, {860, 740});
    float maxU = 0.0f;
    for (const auto& v : list.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f) << "cut, not squeezed";

    image.fillOrigin = 1;                     // from the right
    // No frame runs between the two assignments, so the horizontal fill from the right is never
    // drawn. The next frame shows the top quarter, y 340..440.
    image.fillMethod = FillMethod::Vertical;  // for Vertical, origin 1 is the top
    Frame();
    ExpectNearRect(Bounds(ui.DrawList()), {760, 340}, {1160, 440});
    image.fillAmount = 0.0f;
    Frame();
    EXPECT_TRUE(ui.DrawList().indices.empty());
}

struct RadialCase {
    const char* name;
    float amount;
    // For the radial fill the cases use 0 for bottom, 1 for right, 2 for top and 3 for left.
    int origin;
    bool clockwise;
    Vec2 inside;  // a window point that must be covered (relative to the centre)
};

class RadialFillTest : public ImageTextTest, public ::testing::WithParamInterface<RadialCase> {
  protected:
    static void ExpectCovered(const DrawList2D& list, Vec2 p) {
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            Vec2 a = list.vertices[list.indices[i]].position;
            Vec2 b = list.vertices[list.indices[i + 1]].position;
            Vec2 c = list.vertices[list.indices[i + 2]].position;
            // A point inside a triangle splits it into three parts whose areas add up to the
            // whole; from outside, the sum is larger. The 0.1 tolerance absorbs float rounding at
            // these coordinates.
            float sum = TriangleArea(p, a, b) + TriangleArea(p, b, c) + TriangleArea(p, c, a);
            if (std::abs(sum - TriangleArea(a, b, c)) < 1e-1f) return;
        }
        ADD_FAILURE() << "point " << p.x << "," << p.y << " not covered";
    }
};

// Area proves the amount and the inside point proves the start and direction. Both quarter fills
// from the bottom cover 40000 square pixels, for instance, and only their points, left and right
// of the centre, tell them apart.
TEST_P(RadialFillTest, CoversTheSweptShareOfTheSquare) {
    const RadialCase& c = GetParam();
    auto& image = box.GetObject().AddComponent<UiImage>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillAmount = c.amount;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    Frame();
    // From the centre of a square every eighth of a turn sweeps an eighth of its area.
    EXPECT_NEAR(DrawnArea(ui.DrawList()), 400.0f * 400.0f * c.amount, 1.0f);
    ExpectCovered(ui.DrawList(), Vec2(960.0f, 540.0f) + c.inside);
}

// Window y runs down: (0, 150) is below the centre, (-150, 0) left of it.
INSTANTIATE_TEST_SUITE_P(
    Fills, RadialFillTest,
    ::testing::Values(
        RadialCase{"EighthClockwiseFromBottom", 0.125f, 0, true, {-40.0f, 150.0f}},
        RadialCase{"QuarterClockwiseFromBottom", 0.25f, 0, true, {-150.0f, 100.0f}},
        RadialCase{"QuarterAnticlockwiseFromBottom", 0.25f, 0, false, {150.0f, 100.0f}},
        RadialCase{"HalfClockwiseFromTop", 0.5f, 2, true, {150.0f, 0.0f}},
        RadialCase{"FiveEighthsAnticlockwiseFromRight", 0.625f, 1, false, {-150.0f, 0.0f}},
        RadialCase{"SevenEighthsClockwiseFromLeft", 0.875f, 3, true, {0.0f, 150.0f}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ImageTextTest, TextUsesTheFontAtlasAndItsAlignment) {
    // A label on a plain background, as on every button.
    RectTransform& labelRect = Element("Label", {0.5f, 0.5f}, {400.0f, 400.0f});
    // No sprite is set, so this image can share the font atlas and stay in one batch with the
    // glyphs.
    labelRect.GetObject().AddComponent<UiImage>().color = {0.2f, 0.2f, 0.2f, 1.0f};
    auto& label =
        Element("Text", {0.5f, 0.5f}, {400.0f, 400.0f}, Vec2(0.0f), &labelRect.GetObject());
    auto& text = label.GetObject().AddComponent<Text>();
    text.text = "Mission 5";
    text.fontSize = 40.0f;
    text.alignment = TextAlignment::MiddleCenter;
    Frame();
    // The exact glyph count and atlas checks below hold only for a loaded TrueType font, so the
    // fallback ends the test here.
    ASSERT_FALSE(ui.DefaultFont().IsBuiltIn())
        << "the DejaVu Sans file is installed with the build deps";
    const DrawList2D& list = ui.DrawList();
    ASSERT_EQ(list.batches.size(), 1u) << "the background draws from the atlas' opaque strip";
    EXPECT_EQ(list.batches[0].image, ui.DefaultFont().Atlas());
    // "Mission 5" has nine characters, but the space draws nothing: eight glyphs plus the
    // background give 9 quads, or 54 indices.
    ASSERT_EQ(list.indices.size(), (1u + 8u) * 6u)
        << "the background, then one quad per visible glyph";
    const Image& atlas = *ui.DefaultFont().Atlas();
    // Scales the background's first texture coordinate from 0..1 to atlas pixels; the casts below
    // drop the fraction to pick one pixel.
    Vec2 opaque = list.vertices[0].uv * Vec2(atlas.width, atlas.height);
    std::vector<uint8_t> painted;
    const uint8_t* pixels = ImagePixels(atlas, painted);
    ASSERT_NE(pixels, nullptr);
    // Row times width plus column gives the pixel, times 4 its first byte, and plus 3 its alpha.
    const size_t opaqueAlpha =
        (static_cast<size_t>(opaque.y) * atlas.width + static_cast<size_t>(opaque.x)) * 4 + 3;
    EXPECT_EQ(pixels[opaqueAlpha], 255);
    EXPECT_TRUE(atlas.rgba.empty()) << "the atlas keeps no pixels on the CPU";
    // Copied out before the second call, so the comparison does not rely on the first buffer
    // staying as it was.
    const std::vector<uint8_t> first(pixels, pixels + atlas.width * atlas.height * 4);
    std::vector<uint8_t> again;
    ASSERT_NE(ImagePixels(atlas, again), nullptr);
    EXPECT_TRUE(again == first) << "packed again (after a lost context) the same as at first";
    UiRect centred = GlyphBounds(list);
    // The bounds cover the drawn glyph quads, which need not sit evenly about the text's centre,
    // hence a few pixels of slack, more of it vertically.
    EXPECT_NEAR(centred.Center().x, 960.0f, 3.0f);
    EXPECT_NEAR(centred.Center().y, 540.0f, 6.0f);
    EXPECT_LT(centred.Size().y, 40.0f);

    text.alignment = TextAlignment::UpperLeft;
    text.text = "Line one\nLine two";
    Frame();
    UiRect upper = GlyphBounds(ui.DrawList());
    EXPECT_NEAR(upper.min.x, 760.0f, 4.0f);
    EXPECT_NEAR(upper.min.y, 340.0f, 10.0f);
    // One line measured under 40 above, so a height over 60 needs the line break to have worked.
    EXPECT_GT(upper.Size().y, 60.0f) << "two lines";

    text.alignment = TextAlignment::LowerRight;
    Frame();
    UiRect lower = GlyphBounds(ui.DrawList());
    EXPECT_NEAR(lower.max.x, 1160.0f, 4.0f);
    EXPECT_NEAR(lower.max.y, 740.0f, 12.0f);
}

TEST_F(ImageTextTest, MissingFontLogsOneErrorAndFallsBackToTheBuiltInFont) {
    // Capturing starts before the path is set, so the error is caught whenever the load happens.
    LogCapture log;
    ui.SetDefaultFontPath("/no/such/dir/Missing.ttf");
    auto& text = box.GetObject().AddComponent<Text>();
    text.text = "Score 100";
    text.alignment = TextAlignment::MiddleLeft;
    Frame();
    // The second frame shows that a failed load is not reported again on every frame.
    Frame();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("/no/such/dir/Missing.ttf"));
    EXPECT_TRUE(ui.DefaultFont().IsBuiltIn());
    const DrawList2D& list = ui.DrawList();
    ASSERT_FALSE(list.indices.empty()) << "the text still shows";
    EXPECT_EQ(list.batches[0].image, nullptr) << "drawn as plain quads";
    UiRect r = Bounds(list);
    EXPECT_NEAR(r.min.x, 760.0f, 2.0f);
    EXPECT_GT(r.Size().x, 100.0f);

    // A file that is there but is no font falls back the same way.
    log.Clear();
    TempFolder folder;
    std::string path = folder.File("fc-ui-not-a-font.ttf");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Font::Load opens it.
    std::ofstream(path) << "These words are not glyph outlines.\n";
    // Calls the loader directly, without the interface. A failed load still returns a font object,
    // so callers get the built-in one and not null.
    auto notAFont = Font::Load(path);
    EXPECT_TRUE(notAFont->IsBuiltIn());
    EXPECT_TRUE(log.HasErrorContaining("not a usable TrueType font"));
}

}  // namespace
}  // namespace fc::test
