// The menu character's components: the equip routine of MenuPlayer (only
// the latest weapon shows, one equipTime of game time after its call; a slot
// without a model shows none), the drag that turns the character, and the
// steady spin.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/DragHandler.h"
#include "game/menu/Rotator.h"
#include "game/mission/GameVocabulary.h"
#include "tests/game/menu/StoreFixture.h"

namespace fc::test {
namespace {

using Shown = std::vector<int>;

// The character alone, switched on.
struct CharacterScene : StoreScene {
    CharacterScene() { player->GetObject().SetActive(true); }
};

TEST(MenuPlayerTest, EquipHidesEverythingSetsTheAnimatorAndShowsTheGunAfterEquipTime) {
    CharacterScene s;
    s.RunSeconds(1.1);
    ASSERT_EQ(s.GunsShown(), Shown{2}) << "the stored gun's default";
    s.animator->ResetTrigger("Equip");
    s.player->ActiveGun(6);
    EXPECT_EQ(s.GunsShown(), Shown{});
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Blend"), 6.0f);
    EXPECT_TRUE(s.animator->IsTriggerSet("Equip"));
    s.RunSeconds(0.95);
    EXPECT_EQ(s.GunsShown(), Shown{});
    s.RunSeconds(0.1);
    EXPECT_EQ(s.GunsShown(), Shown{6});
}

TEST(MenuPlayerTest, QuickPagingShowsOnlyTheLastWeaponOneEquipTimeAfterTheLastTurn) {
    StoreScene s;
    s.player->equipTime = 0.5f;
    s.Open();
    // Turns every 0.2 s: never long enough for a weapon to come out.
    for (int turn = 0; turn < 5; ++turn) {
        s.store->OnNextButtonClick();
        for (int f = 0; f < 12; ++f) {
            s.driver.StepFrames(1);
            ASSERT_EQ(s.GunsShown(), Shown{}) << "turn " << turn << ", frame " << f;
        }
    }
    // The last turn showed item 1 (5 turns from item 0 of 4): slot 3.
    ASSERT_EQ(s.store->currentIndex, 1);
    s.RunSeconds(0.28);
    EXPECT_EQ(s.GunsShown(), Shown{}) << "0.48 s after the last turn";
    s.RunSeconds(0.05);
    EXPECT_EQ(s.GunsShown(), Shown{3});
    s.RunSeconds(2.0);
    EXPECT_EQ(s.GunsShown(), Shown{3});
}

TEST(MenuPlayerTest, ThePausedGameHoldsTheEquip) {
    CharacterScene s;
    s.player->ActiveGun(4);
    s.world.SetTimeScale(0.0f);
    s.RunSeconds(3.0);
    EXPECT_EQ(s.GunsShown(), Shown{});
    s.world.SetTimeScale(1.0f);
    s.RunSeconds(1.05);
    EXPECT_EQ(s.GunsShown(), Shown{4});
}

TEST(MenuPlayerTest, BecomingActiveShowsTheStoredGunAndASlotWithoutAModelShowsNone) {
    struct Case {
        std::optional<int> stored;
        Shown shown;
    };
    const Case cases[] = {
        {std::nullopt, {2}}, {5, {5}},      {8, {8}}, {9, {}}, {1, {}}, {0, {}}, {-1, {}}, {42, {}},
        {INT_MIN, {}},       {INT_MAX, {}},
    };
    for (const Case& c : cases) {
        const int slot = c.stored.value_or(2);
        SCOPED_TRACE(slot);
        StoreScene s;
        if (c.stored) s.Prefs().WriteInt(prefkeys::kCurrentGun, *c.stored);
        // A gun left out from an earlier show is hidden too.
        s.player->playerGuns[7]->SetActive(true);
        LogCapture log;
        s.player->GetObject().SetActive(true);
        EXPECT_EQ(s.player->gunIndex, slot);
        EXPECT_EQ(s.GunsShown(), Shown{});
        s.RunSeconds(1.1);
        EXPECT_EQ(s.GunsShown(), c.shown);
        const std::string line = "Menu character has no weapon model for slot " +
                                 std::to_string(slot) + "; showing none";
        EXPECT_EQ(log.CountLine(line), c.shown.empty() ? 1u : 0u);
    }
}

TEST(MenuPlayerTest, EmptyEntriesAreSkippedAndTheAnimatorIsFoundWhenMissing) {
    CharacterScene s;
    s.RunSeconds(1.1);
    s.player->playerGuns[2] = nullptr;  // shown and then forgotten by the list
    s.player->anim = nullptr;
    s.player->ActiveGun(3);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Blend"), 3.0f);
    EXPECT_EQ(s.player->anim.Get(), s.animator);
    s.RunSeconds(1.1);
    EXPECT_EQ(s.GunsShown(), Shown{3});
}

TEST(MenuPlayerTest, SwitchedOffItStopsAndSwitchedOnItShowsTheStoredGunAgain) {
    CharacterScene s;
    s.Prefs().WriteInt(prefkeys::kCurrentGun, 5);
    s.player->ActiveGun(7);
    s.player->GetObject().SetActive(false);
    LogCapture log;
    s.player->ActiveGun(8);  // while off: nothing to run, and no complaint
    s.RunSeconds(2.0);
    EXPECT_TRUE(log.Entries().empty());
    s.player->GetObject().SetActive(true);
    s.RunSeconds(1.1);
    EXPECT_EQ(s.GunsShown(), Shown{5});
}

// A drag area on a canvas turning `target`, with pointer events routed by
// the interface system as a finger gives them.
struct DragScene {
    DragScene() {
        ui.SetWindowSize({1920.0f, 1080.0f});
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& area = world.CreateObject("DragArea", &canvas.transform);
        area.AddComponent<RectTransform>().Stretch();
        drag = &area.AddComponent<DragHandler>();
        drag->rotateObject = target;
        drag->speed = 30.0f;
        driver.StepFrames(1);
    }
    // Window pixels, +Y down: a press, the moves, a release at the last point.
    void Drag(Vec2 from, const std::vector<Vec2>& moves) {
        Vec2 at = from;
        ui.RoutePointers({{3, PointerPhase::Down, at, {0.0f, 0.0f}}});
        for (Vec2 m : moves) {
            at += m;
            ui.RoutePointers({{3, PointerPhase::Move, at, m}});
        }
        ui.RoutePointers({{3, PointerPhase::Up, at, {0.0f, 0.0f}}});
    }

    World world;
    HeadlessDriver driver{world};
    UiSystem& ui = world.AddSystem<UiSystem>();
    GameObject& target = world.CreateObject("Target");
    DragHandler* drag = nullptr;
};

TEST(DragHandlerTest, HorizontalDragsTurnAboutTheVerticalAxisAndAddUpWithoutReset) {
    DragScene s;
    const float frame = s.world.GetTime().frameTime;
    ASSERT_GT(frame, 0.0f);
    // To the right by 10 pixels at a time: each move lowers the yaw.
    s.Drag({900.0f, 500.0f}, {{10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}});
    // The begin-drag and the first drag both carry the first move.
    const float turned = 40.0f * frame * 30.0f;
    EXPECT_NEAR(s.drag->deltaOfPointer.x, turned, 1e-3f);
    EXPECT_NEAR(s.drag->deltaOfPointer.y, 0.0f, 1e-4f);
    const Vec3 forward = s.target.transform.Forward();
    EXPECT_LT(forward.x, 0.0f) << "dragging right turns it to lower angles";
    EXPECT_NEAR(std::atan2(-forward.x, forward.z) * 180.0f / 3.14159265f, turned, 1e-2f);
    // A second drag goes on from the first; an upward one tilts it.
    s.Drag({900.0f, 500.0f}, {{0.0f, -20.0f}});
    EXPECT_NEAR(s.drag->deltaOfPointer.x, turned, 1e-3f);
    EXPECT_NEAR(s.drag->deltaOfPointer.y, 40.0f * frame * 30.0f, 1e-3f);
    EXPECT_NEAR(s.target.transform.LocalEulerAngles().x, 40.0f * frame * 30.0f, 1e-2f);
}

TEST(DragHandlerTest, WithoutAnObjectDragsChangeNothing) {
    DragScene s;
    s.drag->rotateObject = nullptr;
    s.Drag({900.0f, 500.0f}, {{50.0f, 10.0f}});
    EXPECT_EQ(s.drag->deltaOfPointer, Vec2(0.0f));
    EXPECT_TRUE(s.drag->eventData.has_value());
}

TEST(RotatorTest, TurnsByItsRateTimesTheFrameTimeAboutItsOwnAxes) {
    World world;
    HeadlessDriver driver(world);
    GameObject& o = world.CreateObject("Spinner");
    // Tipped over first: a turn about its own y is then not one about the world's.
    o.transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    o.AddComponent<Rotator>().rotate = {0.0f, 45.0f, 0.0f};
    driver.StepFrames(60, 1.0f / 60.0f);
    const Quat expected = EulerRotation({0.0f, 0.0f, 90.0f}) * EulerRotation({0.0f, 45.0f, 0.0f});
    const Quat got = o.transform.LocalRotation();
    EXPECT_NEAR(std::fabs(glm::dot(got, expected)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace fc::test
