// Canvas scaling to the window and rect-transform anchoring, pivots, margins
// and scale, read back in window pixels after a layout pass.
#include "UiFixture.h"

#include "engine/ui/UiImage.h"

namespace fc::test {
namespace {

void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(r.min.x, min.x, kTol) << what;
    EXPECT_NEAR(r.min.y, min.y, kTol) << what;
    EXPECT_NEAR(r.max.x, max.x, kTol) << what;
    EXPECT_NEAR(r.max.y, max.y, kTol) << what;
}

struct WindowCase {
    const char* name;
    Vec2 window;
    float match;
    float scale;                // expected pixels per canvas unit
    Vec2 cornerMin, cornerMax;  // the top-right button, window pixels
    Vec2 barMin, barMax;        // the bottom bar stretched with 50-unit margins
};

class CanvasLayoutTest : public UiFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CanvasLayoutTest, AnchoredElementsFollowTheWindow) {
    const WindowCase& c = GetParam();
    input.windowSize = c.window;
    canvas->matchWidthOrHeight = c.match;
    // 200 x 100 button, its top-right corner 20 units in from the canvas' top-right corner.
    RectTransform& corner = Element("Corner", {1.0f, 1.0f}, {200.0f, 100.0f}, {-20.0f, -20.0f});
    // A bar across the bottom: stretched horizontally, 50 tall, 10 up from the bottom.
    RectTransform& bar = Element("Bar", {0.0f, 0.0f}, {0.0f, 0.0f});
    bar.anchorMax = {1.0f, 0.0f};
    bar.pivot = {0.5f, 0.0f};
    bar.sizeDelta = {-100.0f, 50.0f};
    bar.anchoredPosition = {0.0f, 10.0f};
    ui.Layout();

    EXPECT_NEAR(canvas->ScaleFor(c.window), c.scale, 1e-5f);
    ExpectRect(corner.WindowRect(), c.cornerMin, c.cornerMax, "corner");
    ExpectRect(bar.WindowRect(), c.barMin, c.barMax, "bar");
    // The element is found where it is drawn: just inside its corners, not just outside.
    EXPECT_EQ(ui.HitTest(c.cornerMin + Vec2(1.0f)), nullptr) << "no graphic yet";
    corner.GetObject().AddComponent<UiImage>();
    ui.Layout();
    EXPECT_EQ(ui.HitTest(c.cornerMin + Vec2(1.0f)), &corner.GetObject());
    EXPECT_EQ(ui.HitTest(c.cornerMax - Vec2(1.0f)), &corner.GetObject());
    EXPECT_EQ(ui.HitTest(c.cornerMin - Vec2(1.0f)), nullptr);
}

constexpr float k23 = 2.0f / 3.0f;
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasLayoutTest,
    ::testing::Values(
        // Reference size: canvas units are pixels.
        WindowCase{"Reference",
                   {1920, 1080},
                   1.0f,
                   1.0f,
                   {1700, 20},
                   {1900, 120},
                   {50, 1020},
                   {1870, 1070}},
        // Smaller window, fit height: everything shrinks by 2/3.
        WindowCase{"SmallerFitHeight",
                   {1280, 720},
                   1.0f,
                   k23,
                   {1280 - 220 * k23, 20 * k23},
                   {1280 - 20 * k23, 120 * k23},
                   {50 * k23, 720 - 60 * k23},
                   {1280 - 50 * k23, 720 - 10 * k23}},
        // Wider phone, fit height: same scale, the corner button moves out with the edge.
        WindowCase{"WiderFitHeight",
                   {2400, 1080},
                   1.0f,
                   1.0f,
                   {2180, 20},
                   {2380, 120},
                   {50, 1020},
                   {2350, 1070}},
        // Fit width on a taller window: the width sets the scale.
        WindowCase{"TallerFitWidth",
                   {1280, 1024},
                   0.0f,
                   k23,
                   {1280 - 220 * k23, 20 * k23},
                   {1280 - 20 * k23, 120 * k23},
                   {50 * k23, 1024 - 60 * k23},
                   {1280 - 50 * k23, 1024 - 10 * k23}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(UiFixture, HalfwayMatchBlendsWidthAndHeightLogarithmically) {
    canvas->matchWidthOrHeight = 0.5f;
    // Width says 2, height says 0.5: the geometric mean is 1.
    EXPECT_NEAR(canvas->ScaleFor({3840.0f, 540.0f}), 1.0f, 1e-5f);
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor({640.0f, 480.0f}), 1.5f);
}

// The whole reference fits in any window: the smaller of the two ratios
// sets the scale, whatever matchWidthOrHeight says, and the canvas spans at
// least the reference both ways.
TEST_F(UiFixture, FitReferenceKeepsTheWholeReferenceInTheWindow) {
    canvas->scaleMode = CanvasScaleMode::FitReference;
    canvas->matchWidthOrHeight = 0.0f;  // not read
    struct Fit {
        Vec2 window;
        float scale;
    };
    for (const Fit& f :
         {Fit{{1920, 1080}, 1.0f}, Fit{{2400, 1080}, 1.0f}, Fit{{1280, 1024}, 2.0f / 3.0f},
          Fit{{720, 1280}, 0.375f}, Fit{{0, 720}, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << f.window.x << "x" << f.window.y);
        EXPECT_NEAR(canvas->ScaleFor(f.window), f.scale, 1e-5f);
        if (f.window.x <= 0.0f) continue;
        const Vec2 size = canvas->SizeFor(f.window);
        EXPECT_GE(size.x, 1920.0f - 1e-2f);
        EXPECT_GE(size.y, 1080.0f - 1e-2f);
    }
}

TEST_F(UiFixture, WithoutAnInputStateTheWindowSizeIsSetByHand) {
    RectTransform& full = Element("Full", {0.0f, 0.0f}, {0.0f, 0.0f});
    full.Stretch();
    ui.SetInput(nullptr);
    ui.SetWindowSize({960.0f, 540.0f});
    Frame();
    ExpectRect(full.WindowRect(), {0, 0}, {960, 540}, "half-size window");
    EXPECT_FLOAT_EQ(full.CanvasRect().max.x, 1920.0f)
        << "still the reference resolution in canvas units";
}

TEST_F(UiFixture, ScaleActsAboutThePivotAndCarriesToChildren) {
    // A 400 x 200 panel centred on the canvas at half scale, with a child
    // filling its right half minus a 10-unit margin.
    RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {400.0f, 200.0f});
    panel.localScale = Vec3(0.5f);
    RectTransform& child =
        Element("Child", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, &panel.GetObject());
    child.Stretch(210.0f, 10.0f, 10.0f, 10.0f);
    ui.Layout();
    ExpectRect(panel.WindowRect(), {860, 490}, {1060, 590}, "panel");
    // Unscaled the child would span x 970..1150; halved about the centre 960 it spans 965..1055.
    ExpectRect(child.WindowRect(), {965, 495}, {1055, 585}, "child");
    EXPECT_NEAR(child.CanvasPosition().x, 1010.0f, 1e-3f);

    // Moving by canvas position lands the pivot there and shows in the next layout.
    panel.SetCanvasPosition({100.0f, 100.0f});
    EXPECT_NEAR(panel.CanvasPosition().x, 100.0f, 1e-3f);
    ui.Layout();
    ExpectRect(panel.WindowRect(), {0, 930}, {200, 1030}, "moved panel");
}

TEST_F(UiFixture, DrawOrderFollowsHierarchyAndCanvasSortOrder) {
    // A second canvas sorted above the first, created first.
    GameObject& top = world.CreateObject("TopCanvas");
    top.AddComponent<Canvas>().sortOrder = 5;
    RectTransform& overlay = Element("Overlay", {0.5f, 0.5f}, {100.0f, 100.0f}, Vec2(0.0f), &top);
    overlay.GetObject().AddComponent<UiImage>().color = {0, 0, 1, 1};
    RectTransform& back = Element("Back", {0.5f, 0.5f}, {300.0f, 300.0f});
    back.GetObject().AddComponent<UiImage>().color = {1, 0, 0, 1};
    RectTransform& front =
        Element("Front", {0.5f, 0.5f}, {200.0f, 200.0f}, Vec2(0.0f), &back.GetObject());
    front.GetObject().AddComponent<UiImage>().color = {0, 1, 0, 1};
    Frame();

    const DrawList2D& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color, Vec4(1, 0, 0, 1)) << "parent first";
    EXPECT_EQ(list.vertices[4].color, Vec4(0, 1, 0, 1)) << "then its child";
    EXPECT_EQ(list.vertices[8].color, Vec4(0, 0, 1, 1)) << "higher sort order last";
    ASSERT_EQ(list.batches.size(), 1u) << "plain colours share one batch";
    EXPECT_EQ(list.batches[0].indexCount, 18u);
    EXPECT_EQ(ui.HitTest({960.0f, 540.0f}), &overlay.GetObject());
    EXPECT_EQ(ui.HitTest({960.0f + 120.0f, 540.0f}), &back.GetObject());

    // Inactive objects are neither drawn nor hit.
    top.SetActive(false);
    back.GetObject().SetActive(false);
    Frame();
    EXPECT_TRUE(ui.DrawList().vertices.empty());
    EXPECT_EQ(ui.HitTest({960.0f, 540.0f}), nullptr);
}

}  // namespace
}  // namespace fc::test
