// Pointer routing: hold buttons, clicks, two fingers at once, blocking
// panels, and a drag taking over a press.
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/DragSurface.h"
#include "engine/ui/UiImage.h"

namespace fc::test {
namespace {

// A HUD at the reference size: a fire button at the bottom right and an aim
// surface over the left half. Window pixels equal canvas units here, with y down.
class HudTest : public UiFixture {
  protected:
    HudTest() {
        RectTransform& fireRect =
            Element("Fire", {1.0f, 0.0f}, {200.0f, 200.0f}, {-150.0f, 150.0f});
        fireRect.pivot = {0.5f, 0.5f};
        fireRect.GetObject().AddComponent<UiImage>();
        fire = &fireRect.GetObject().AddComponent<Button>();
        fire->onHold.AddListener(
            [this](bool held) { journal.push_back(held ? "fire down" : "fire up"); });
        fire->onClick.AddListener([this] { journal.push_back("fire click"); });

        RectTransform& aimRect = Element("Aim", {0.0f, 0.0f}, {0.0f, 0.0f});
        aimRect.anchorMax = {0.5f, 1.0f};
        aimRect.pivot = {0.0f, 0.0f};
        aim = &aimRect.GetObject().AddComponent<DragSurface>();
        aim->onBeginDrag.AddListener([this](const PointerEventData& e) { Record("begin", e); });
        aim->onDrag.AddListener([this](const PointerEventData& e) {
            Record("drag", e);
            dragSum += e.delta;
        });
        aim->onEndDrag.AddListener([this](const PointerEventData& e) { Record("end", e); });
    }

    // The World outlives this fixture's journal and releases held buttons as it closes.
    ~HudTest() override {
        fire->onHold.RemoveAllListeners();
        fire->onClick.RemoveAllListeners();
    }

    void Record(const char* what, const PointerEventData& e) {
        journal.push_back(std::string(what) + " " + std::to_string(e.pointerId));
    }

    static constexpr Vec2 kFireCentre{1920.0f - 150.0f, 1080.0f - 150.0f};
    Button* fire = nullptr;
    DragSurface* aim = nullptr;
    std::vector<std::string> journal;
    Vec2 dragSum{0.0f};
};

TEST_F(HudTest, HoldButtonReportsPressAndReleaseThenClick) {
    Down(1, kFireCentre);
    Frame();
    EXPECT_TRUE(fire->IsHeld());
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down"}));
    // Held over several frames with small finger movement: no repeat, no drag.
    Move(1, kFireCentre + Vec2(30.0f, 0.0f));
    Frame();
    Frame();
    EXPECT_EQ(journal.size(), 1u);
    Up(1, kFireCentre + Vec2(30.0f, 0.0f));
    Frame();
    EXPECT_FALSE(fire->IsHeld());
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down", "fire up", "fire click"}));
}

TEST_F(HudTest, ReleaseOffTheButtonStillReleasesButDoesNotClick) {
    Down(1, kFireCentre);
    Move(1, {1000.0f, 500.0f});
    Up(1, {1000.0f, 500.0f});
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down", "fire up"}));
}

TEST_F(HudTest, HeldButtonAndDragElsewhereWorkTogether) {
    Down(1, kFireCentre);
    Frame();
    // Second finger on the aim surface; under the 5-pixel threshold it is no drag yet.
    Down(2, {400.0f, 500.0f});
    Move(2, {403.0f, 500.0f});
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down"}));
    Move(2, {420.0f, 490.0f});
    Move(1, kFireCentre + Vec2(2.0f, 2.0f));  // the thumb on the button shifts a little
    Frame();
    Move(2, {450.0f, 470.0f});
    Frame();
    EXPECT_TRUE(fire->IsHeld());
    EXPECT_TRUE(aim->IsDragging());
    // The drag carries each event's delta: the sum is the movement since the threshold was passed.
    EXPECT_EQ(dragSum, Vec2(47.0f, -30.0f));
    Up(2, {450.0f, 470.0f});
    Frame();
    EXPECT_FALSE(aim->IsDragging());
    EXPECT_TRUE(fire->IsHeld()) << "lifting the aiming finger leaves the button held";
    Up(1, kFireCentre);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down", "begin 2", "drag 2", "drag 2",
                                                 "end 2", "fire up", "fire click"}));
    EXPECT_EQ(ui.PointersDown(), 0u);
}

TEST_F(HudTest, TwoFingersOnOneButtonHoldItUntilTheLastLifts) {
    Down(1, kFireCentre);
    Down(2, kFireCentre + Vec2(20.0f));
    Up(1, kFireCentre);
    Frame();
    EXPECT_TRUE(fire->IsHeld());
    Up(2, kFireCentre);
    Frame();
    EXPECT_FALSE(fire->IsHeld());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"fire down", "fire click", "fire up", "fire click"}));
}

TEST_F(HudTest, HidingAHeldButtonReleasesIt) {
    Down(1, kFireCentre);
    Frame();
    fire->GetObject().SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down", "fire up"}));
    // The finger lifting later finds nothing to release.
    fire->GetObject().SetActive(true);
    Up(1, kFireCentre);
    Frame();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(HudTest, NonInteractableButtonTakesNoPressButReleasesAHeldOne) {
    fire->interactable = false;
    Down(1, kFireCentre);
    Up(1, kFireCentre);
    Frame();
    EXPECT_TRUE(journal.empty());
    fire->interactable = true;
    Down(1, kFireCentre);
    Frame();
    fire->interactable = false;
    Up(1, kFireCentre);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"fire down", "fire up"}));
}

TEST_F(HudTest, APanelInFrontBlocksTheButtonBehindIt) {
    RectTransform& panel = Element("Pause", {0.0f, 0.0f}, {0.0f, 0.0f});
    panel.Stretch();
    panel.GetObject().AddComponent<UiImage>().color = {0, 0, 0, 0.5f};
    Down(1, kFireCentre);
    Up(1, kFireCentre);
    Frame();
    EXPECT_TRUE(journal.empty());
    panel.GetObject().SetActive(false);
    Down(1, kFireCentre);
    Frame();
    EXPECT_TRUE(fire->IsHeld());
}

TEST_F(UiFixture, ADragOverAButtonInsideADragAreaTakesOverThePress) {
    // A list that scrolls by dragging, with a tappable tile in it.
    RectTransform& list = Element("List", {0.5f, 0.5f}, {800.0f, 400.0f});
    auto& area = list.GetObject().AddComponent<DragSurface>();
    RectTransform& tileRect =
        Element("Tile", {0.5f, 0.5f}, {200.0f, 200.0f}, Vec2(0.0f), &list.GetObject());
    tileRect.GetObject().AddComponent<UiImage>();
    auto& tile = tileRect.GetObject().AddComponent<Button>();
    int clicks = 0;
    int releases = 0;
    tile.onClick.AddListener([&] { ++clicks; });
    tile.onRelease.AddListener([&] { ++releases; });

    Down(7, {960.0f, 540.0f});
    Move(7, {990.0f, 540.0f});
    Frame();
    EXPECT_TRUE(area.IsDragging());
    EXPECT_FALSE(tile.IsHeld()) << "the drag released the tile";
    EXPECT_EQ(releases, 1);
    Up(7, {990.0f, 540.0f});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(UiFixture, ListenersOfARemovedComponentAreNotCalled) {
    RectTransform& r = Element("B", {0.5f, 0.5f}, {100.0f, 100.0f});
    r.GetObject().AddComponent<UiImage>();
    auto& button = r.GetObject().AddComponent<Button>();
    GameObject& owner = world.CreateObject("Listener");
    auto& listener = owner.AddComponent<RectTransform>();
    int calls = 0;
    button.onClick.AddListener(listener, [&] { ++calls; });
    world.Destroy(owner);
    Frame();
    Down(1, {960.0f, 540.0f});
    Up(1, {960.0f, 540.0f});
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace fc::test
