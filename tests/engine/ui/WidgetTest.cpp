// Slider and scroll bar values from pointers and code, with their change
// events and visuals; the open/close panel.
#include "UiFixture.h"

#include <algorithm>
#include <vector>

#include "engine/ui/PanelAnimator.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

namespace fc::test {
namespace {

// A 1000-unit sensitivity slider centred on the canvas (x 460..1460), range 0..2.
class SliderTest : public UiFixture {
  protected:
    SliderTest() {
        RectTransform& r = Element("Sensitivity", {0.5f, 0.5f}, {1000.0f, 40.0f});
        r.pivot = {0.5f, 0.5f};
        r.GetObject().AddComponent<UiImage>();
        slider = &r.GetObject().AddComponent<Slider>();
        slider->maxValue = 2.0f;
        fill = &Element("Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, Vec2(0.0f), &r.GetObject());
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndReportEachChange) {
    Down(1, {460.0f + 750.0f, 540.0f});  // three quarters along
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    Move(1, {460.0f + 250.0f, 560.0f});  // off the bar vertically still drags along it
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    Move(1, {3000.0f, 540.0f});  // past the end clamps
    Up(1, {3000.0f, 540.0f});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_EQ(changes, (std::vector<float>{1.5f, 0.5f, 2.0f}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, CodeSetsNotifyOnlyOnChangeAndRespectRangeAndRounding) {
    slider->SetValue(0.8f);
    slider->SetValue(0.8f);   // unchanged: silent
    slider->SetValue(-3.0f);  // clamped to the minimum
    slider->SetValueWithoutNotify(1.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.8f, 0.0f}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
    slider->wholeNumbers = true;
    slider->maxValue = 10.0f;
    slider->SetValue(6.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    slider->interactable = false;
    Down(1, {470.0f, 540.0f});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
}

TEST_F(UiFixture, ScrollBarHandleFollowsThePointerAndShowsTheValue) {
    // A vertical bar 1000 tall (y 40..1040), a quarter-length handle.
    RectTransform& r = Element("Bar", {0.5f, 0.5f}, {40.0f, 1000.0f});
    r.pivot = {0.5f, 0.5f};
    r.GetObject().AddComponent<UiImage>();
    auto& bar = r.GetObject().AddComponent<ScrollBar>();
    bar.direction = SliderDirection::BottomToTop;
    bar.size = 0.25f;
    RectTransform& handle =
        Element("Handle", {0.0f, 0.0f}, {0.0f, 0.0f}, Vec2(0.0f), &r.GetObject());
    bar.handleRect = handle;
    float reported = -1.0f;
    bar.onValueChanged.AddListener([&](float v) { reported = v; });

    // The handle's centre goes to the pointer: at canvas y 40 + 500 the value is one half.
    Down(1, {960.0f, 1080.0f - 540.0f});
    Frame();
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    EXPECT_FLOAT_EQ(reported, 0.5f);
    EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.375f);
    EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.625f);
    // Within half a handle of the top the bar is at 1.
    Move(1, {960.0f, 1080.0f - 1000.0f});
    Frame();
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    bar.numberOfSteps = 5;
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
}

// A 400-wide list viewport (window x 760..1160) over 1200 units of content
// that starts with its left edge at the viewport's left edge.
class ScrollViewTest : public UiFixture {
  protected:
    ScrollViewTest() {
        RectTransform& viewRect = Element("List", {0.5f, 0.5f}, {400.0f, 200.0f});
        viewRect.pivot = {0.5f, 0.5f};
        view = &viewRect.GetObject().AddComponent<ScrollView>();
        content =
            &Element("Content", {0.0f, 0.5f}, {1200.0f, 200.0f}, Vec2(0.0f), &viewRect.GetObject());
        view->content = content;
        RectTransform& barRect = Element("Bar", {0.5f, 0.0f}, {400.0f, 20.0f});
        bar = &barRect.GetObject().AddComponent<ScrollBar>();
        view->horizontalBar = bar;
        // Tiles at content x 0..200 and 300..500: the second crosses the viewport's right edge.
        for (float x : {0.0f, 300.0f}) {
            RectTransform& tile =
                Element("Tile", {0.0f, 0.5f}, {200.0f, 200.0f}, {x, 0.0f}, &content->GetObject());
            tile.GetObject().AddComponent<UiImage>();
        }
        Frame();
    }
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsEndsAndTheBarFollows) {
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 0.0f);
    Down(1, {1000.0f, 540.0f});
    Move(1, {800.0f, 545.0f});  // 200 left; vertical movement is ignored
    Frame();
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    Move(1, {-500.0f, 545.0f});  // far past the end
    Up(1, {-500.0f, 545.0f});
    Frame();
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -800.0f);

    // Code moving the bar (an automatic scroller) moves the content the same frame.
    bar->SetValue(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -400.0f);
}

TEST_F(ScrollViewTest, ContentIsCutToTheViewportForDrawingAndPointers) {
    const DrawList2D& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 8u) << "two tiles";
    // The second tile spans window x 1060..1260 and is cut at the viewport's edge, 1160.
    float maxX = 0.0f;
    for (const auto& v : list.vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 1160.0f);
    EXPECT_FLOAT_EQ(list.vertices[5].uv.x, 0.5f) << "the picture is cut with it";
    EXPECT_EQ(ui.HitTest({1200.0f, 540.0f}), nullptr) << "the hidden part takes no presses";
    EXPECT_NE(ui.HitTest({1100.0f, 540.0f}), nullptr);
    view->clipContent = false;
    Frame();
    EXPECT_NE(ui.HitTest({1200.0f, 540.0f}), nullptr);
}

TEST_F(UiFixture, PanelOpensAndClosesOverItsDuration) {
    RectTransform& r = Element("Info", {0.5f, 0.5f}, {600.0f, 400.0f});
    auto& panel = r.GetObject().AddComponent<PanelAnimator>();
    EXPECT_FALSE(r.GetObject().ActiveSelf()) << "starts closed and hidden";
    panel.duration = 0.2f;
    panel.SetBool("Open", true);
    EXPECT_TRUE(r.GetObject().ActiveSelf());
    EXPECT_TRUE(panel.GetBool("Open"));
    driver.StepFrames(6, 1.0f / 60.0f);
    EXPECT_NEAR(panel.Openness(), 0.5f, 1e-4f);
    EXPECT_NEAR(r.localScale.x, 0.5f, 1e-4f);
    driver.StepFrames(7, 1.0f / 60.0f);
    EXPECT_EQ(r.localScale.x, 1.0f);
    // Paused game: the menu panel still moves.
    world.SetTimeScale(0.0f);
    panel.SetBool("Open", false);
    panel.SetBool("Other", true);  // not its parameter: ignored
    driver.StepFrames(13, 1.0f / 60.0f);
    EXPECT_FALSE(r.GetObject().ActiveSelf());
    EXPECT_FALSE(panel.GetBool("Open"));
}

}  // namespace
}  // namespace fc::test
