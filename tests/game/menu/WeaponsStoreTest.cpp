// The weapons store and its cards: prices and bars as drawn, buying with
// cash else gold, the buy and select buttons, paging and the page turn, play
// recording the bought weapons, and stored values the store cannot use.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/GameVocabulary.h"
#include "tests/game/menu/StoreFixture.h"

namespace fc::test {
namespace {

// PriceText with two amounts needs no scene. The strings fix the spacing to the character, and the
// billion shows that digits are not grouped.
TEST(WeaponDetailText, PriceLineIsCashDollarBarGoldWithNoSpaceBeforeGold) {
    struct Case {
        int cash, gold;
        const char* text;
    };
    const Case cases[] = {
        {1500, 25, "1500 $   |   25Gold"},
        {0, 0, "0 $   |   0Gold"},
        {1200, 40, "1200 $   |   40Gold"},
        {1000000000, 7, "1000000000 $   |   7Gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WeaponDetail::PriceText(c.cash, c.gold), c.text);
    }
}

// Nothing is stored before Open, so this covers what the cards make of empty preferences: the
// default card counts as bought and stores its key, and the others show both prices.
TEST(WeaponsStoreTest, FreshInstallShowsDefaultsPurchasedAndEveryOtherCardItsTwoPrices) {
    StoreScene s;
    s.Open();
    const std::vector<CardData>& cards = StoreCards();
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        const CardData& c = cards[static_cast<size_t>(i)];
        SCOPED_TRACE(c.name);
        WeaponDetail& d = s.Card(i);
        EXPECT_EQ(d.nameText->text, c.name);
        EXPECT_EQ(d.isPurchased, c.isDefault);
        // With the fallback of 0, an absent key and a stored 0 look the same here.
        EXPECT_EQ(s.Prefs().ReadInt(std::string(c.name) + "Purchased", 0), c.isDefault ? 1 : 0);
        EXPECT_EQ(s.PriceText(i),
                  c.isDefault ? "Purchased" : WeaponDetail::PriceText(c.price, c.goldPrice));
        // Each bar is paired with the stat it must draw. The pistol's six stats all differ, so two
        // bars wired crosswise would fail on it.
        const std::pair<const Handle<UiImage>*, int> bars[] = {
            {&d.damageFiller, c.damage},     {&d.fireRateFiller, c.fireRate},
            {&d.accuracyFiller, c.accuracy}, {&d.ammoFiller, c.ammo},
            {&d.zoomFiller, c.zoom},         {&d.rangeFiller, c.range}};
        for (const auto& [bar, stat] : bars) {
            EXPECT_FLOAT_EQ((*bar)->fillAmount, static_cast<float>(stat) / 100.0f);
        }
    }
    // The store opens on the pistol, owned and carried: nothing to buy or select.
    EXPECT_EQ(s.store->currentIndex, 0);
    EXPECT_TRUE(s.Card(0).isSelected);
    EXPECT_FALSE(s.BuyShown());
    EXPECT_FALSE(s.SelectShown());
}

// The whole price comes from one balance and is never split between the two. Each case gets a
// scene of its own, since a purchase changes the stored balances and the card.
TEST(WeaponsStoreTest, BuyingPaysCashWhenItSufficesElseGoldElseShowsTheNotEnoughPanel) {
    // The MP5 card, item 2: 1200 cash or 40 gold.
    struct Case {
        const char* what;
        int cash, gold;
        int cashAfter, goldAfter;
        bool bought;
    };
    // The rows sit on the edges of the rule: 1200 cash is enough and leaves 0, while 1199 leaves
    // the cash alone and takes 40 gold. With 1199 and 39 neither balance reaches its price, so
    // both stay as they were.
    const Case cases[] = {
        {"cash short, gold enough", 1000, 50, 1000, 10, true},
        {"both enough: cash only", 1500, 50, 300, 50, true},
        {"cash exactly the price", 1200, 0, 0, 0, true},
        {"gold exactly the price", 1199, 40, 1199, 0, true},
        {"neither enough", 1199, 39, 1199, 39, false},
        {"nothing at all", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreScene s;
        // Stored before Open, so that the first frame already finds these balances.
        s.Prefs().WriteInt(prefkeys::kTotalCash, c.cash);
        s.Prefs().WriteInt(prefkeys::kTotalGold, c.gold);
        s.Open();
        // Two presses go from item 0 to item 2, the MP5.
        s.store->OnNextButtonClick();
        s.store->OnNextButtonClick();
        ASSERT_EQ(s.store->currentIndex, 2);
        ASSERT_TRUE(s.BuyShown());
        s.store->OnBuyButtonClick();
        EXPECT_EQ(s.menu->GetTotalCash(), c.cashAfter);
        EXPECT_EQ(s.menu->GetTotalGold(), c.goldAfter);
        // HasKey and not a read value: a refused purchase must not write the key at all, not even
        // as 0.
        EXPECT_EQ(s.Prefs().HasKey("MP5Purchased"), c.bought);
        EXPECT_EQ(s.Card(2).isPurchased, c.bought);
        EXPECT_EQ(s.PanelShown(), !c.bought);
        EXPECT_EQ(s.PriceText(2), c.bought ? "Purchased" : "1200 $   |   40Gold");
        // The menu shows what it stored.
        EXPECT_EQ(s.cashText->text, std::to_string(c.cashAfter));
        EXPECT_EQ(s.goldText->text, std::to_string(c.goldAfter));
        // A bought card can be selected; an unbought one is still for sale.
        EXPECT_EQ(s.BuyShown(), !c.bought);
        EXPECT_EQ(s.SelectShown(), c.bought);
        // Nothing else moves: the carried gun and the other cards.
        EXPECT_EQ(s.Prefs().ReadInt(prefkeys::kCurrentGun, -1), -1);
        EXPECT_FALSE(s.Card(1).isPurchased);
        EXPECT_FALSE(s.Card(3).isPurchased);
    }
}

// No frame is stepped between the presses, so the indices, the character's slot and the animator's
// blend value must all be set by the click itself, while the cards have yet to glide.
TEST(WeaponsStoreTest, PagingWrapsBothWaysAndHandsTheCharacterEachShownSlot) {
    StoreScene s;
    s.Open();
    // From item 0 of 4; each press, then the shown and the left item.
    struct Press {
        bool next;
        int shown, left;
    };
    // The first press wraps from 0 down to 3 and the fourth from 3 up to 0. The rows depend on
    // each other: the item left in one row is the item shown in the row before.
    const Press presses[] = {
        {false, 3, 0}, {false, 2, 3}, {true, 3, 2},  {true, 0, 3},
        {true, 1, 0},  {false, 0, 1}, {false, 3, 0},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.next ? "next to " : "prev to ") + std::to_string(p.shown));
        if (p.next) {
            s.store->OnNextButtonClick();
        } else {
            s.store->OnPrevButtonClick();
        }
        EXPECT_EQ(s.store->currentIndex, p.shown);
        EXPECT_EQ(s.store->previousIndex, p.left);
        // Item 3 gives slot 5, and the blend value is the same number as a float.
        EXPECT_EQ(s.player->gunIndex, p.shown + 2);
        EXPECT_FLOAT_EQ(s.animator->GetFloat("Blend"), static_cast<float>(p.shown + 2));
    }
}

// The turn advances by a fixed step per frame and not by elapsed time, so it lasts the same number
// of frames at 60 and at 20 frames a second.
TEST(WeaponsStoreTest, PageTurnTakesTheSameFramesAtAnyFrameRateAndLandsOnTheMarkers) {
    std::vector<int> turnFrames;
    for (float frame : {1.0f / 60.0f, 1.0f / 20.0f}) {
        SCOPED_TRACE(frame);
        StoreScene s;
        s.Open();
        // The opening turn: item 0 in from the start, item 3 out to the end.
        // Each frame adds the fixed step (0.02 s) times the speed (2).
        s.driver.StepFrames(1, frame);
        // Two steps of 0.02 * 2 = 0.04 each; Open has already run the first.
        EXPECT_FLOAT_EQ(s.store->tempSpeed, 0.08f) << "the opening frame and this one";
        int frames = 1;
        // The limit of 100 ends the loop if the turn never finishes; the range check below then
        // fails instead of the test hanging.
        while (s.store->isNextLerp && frames < 100) {
            s.driver.StepFrames(1, frame);
            ++frames;
        }
        // About 25 steps of 0.04, the first in the opening frame.
        EXPECT_GE(frames, 24);
        EXPECT_LE(frames, 25);
        turnFrames.push_back(frames);
        EXPECT_EQ(s.CardRect(0).anchoredPosition, kMainAt);
        EXPECT_EQ(s.CardRect(3).anchoredPosition, kEndAt);
        // The clock is back at exactly 0, so the next turn starts from its beginning.
        EXPECT_EQ(s.store->tempSpeed, 0.0f);

        // Previous: item 3 in from the end, item 0 gliding to the start.
        s.store->OnPrevButtonClick();
        s.driver.StepFrames(1, frame);
        // One step into the turn, item 3 stands at -700 * 0.96 = -672 and item 0 at 700 * 0.04 =
        // 28.
        const float t = 0.04f;
        EXPECT_NEAR(s.CardRect(3).anchoredPosition.x, kEndAt.x * (1.0f - t), 1e-3f);
        EXPECT_NEAR(s.CardRect(0).anchoredPosition.x, kStartAt.x * t, 1e-3f);
        // With the frame above this makes 31 steps, more than the 25 or so a turn takes.
        s.driver.StepFrames(30, frame);
        EXPECT_FALSE(s.store->isPrevLerp);
        EXPECT_EQ(s.CardRect(3).anchoredPosition, kMainAt);
        EXPECT_EQ(s.CardRect(0).anchoredPosition, kStartAt);
    }
    EXPECT_EQ(turnFrames[0], turnFrames[1]);
}

// Turning back during a next turn leaves both turns running at once on the one clock, tempSpeed,
// so they finish together and sooner than a single turn would.
TEST(WeaponsStoreTest, NextThenPreviousRunsBothStepsInOneFrameEachAdvancingTheClock) {
    StoreScene s;
    s.Open();
    // Enough frames for the opening turn to end, so that the next turn starts alone.
    s.driver.StepFrames(40);
    s.store->OnNextButtonClick();
    s.driver.StepFrames(3);
    s.store->OnPrevButtonClick();
    EXPECT_TRUE(s.store->isNextLerp);
    EXPECT_TRUE(s.store->isPrevLerp);
    s.driver.StepFrames(1);
    // Both turns add 0.04 in this frame. The three frames before had brought the clock to 0.12, so
    // 0.08 also shows that the second press set it back to 0.
    EXPECT_FLOAT_EQ(s.store->tempSpeed, 0.08f);
    s.driver.StepFrames(60);
    EXPECT_FALSE(s.store->isNextLerp);
    EXPECT_FALSE(s.store->isPrevLerp);
    EXPECT_EQ(s.store->currentIndex, 0);
    EXPECT_EQ(s.CardRect(0).anchoredPosition, kMainAt);
}

// Each press comes five frames after the last, when a turn of about 25 is far from done. A card
// whose glide is cut short must still end exactly on a marker, or it would stay visible between
// them.
TEST(WeaponsStoreTest, QuickPagingLeavesNoCardStandingOffItsMarkers) {
    StoreScene s;
    s.Open();
    for (int i = 0; i < 3; ++i) {
        s.driver.StepFrames(5);
        s.store->OnNextButtonClick();
    }
    s.driver.StepFrames(5);
    s.store->OnPrevButtonClick();
    s.driver.StepFrames(60);
    // Three presses forward reach item 3, and the one back returns to item 2.
    ASSERT_EQ(s.store->currentIndex, 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vec2 at = s.CardRect(i).anchoredPosition;
        if (i == 2) {
            EXPECT_EQ(at, kMainAt);
        } else {
            // Either side is accepted, as the side a card rests on depends on the direction of the
            // turn that last moved it.
            EXPECT_TRUE(at == kStartAt || at == kEndAt) << at.x << ", " << at.y;
        }
    }
}

// The steps run on one scene and build on each other, so their order matters. Buttons are read
// straight after the click, with no frame between.
TEST(WeaponsStoreTest, SelectShowsOnlyForABoughtCardThatIsNotTheSelectedOne) {
    StoreScene s;
    s.Prefs().WriteInt(prefkeys::kTotalCash, 100000);
    s.Open();
    struct Step {
        const char* what;
        int page;  // +1 next, -1 previous, 0 none
        bool buy, select;
        bool buyShown, selectShown;
    };
    // The shotgun is item 1 and the rifle item 3, so paging back from the pistol wraps round to
    // the rifle. It stays unbought, so the buy button shows there.
    const Step steps[] = {
        {"the carried pistol", 0, false, false, false, false},
        {"an unbought shotgun", +1, false, false, true, false},
        {"the shotgun bought", 0, true, false, false, true},
        {"the shotgun selected", 0, false, true, false, false},
        {"back to the pistol, now not carried", -1, false, false, false, true},
        {"the unbought rifle", -1, false, false, true, false},
        {"round to the pistol", +1, false, false, false, true},
        {"the shotgun, still selected", +1, false, false, false, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.page > 0) s.store->OnNextButtonClick();
        if (st.page < 0) s.store->OnPrevButtonClick();
        if (st.buy) s.store->OnBuyButtonClick();
        if (st.select) s.store->OnSelectButtonClick();
        EXPECT_EQ(s.BuyShown(), st.buyShown);
        EXPECT_EQ(s.SelectShown(), st.selectShown);
    }
    // The select step carried the shotgun (slot 3) and took the pistol's mark.
    EXPECT_EQ(s.Prefs().ReadInt(prefkeys::kCurrentGun, -1), 3);
    EXPECT_TRUE(s.Card(1).isSelected);
    EXPECT_FALSE(s.Card(0).isSelected);
}

// Play stores slot i + 2 under "Guns" plus the item number for each bought item, and skips a key
// that is already there.
TEST(WeaponsStoreTest, PlayWritesEachBoughtWeaponsGunsKeyOnceAndOpensTheMissions) {
    StoreScene s;
    s.Prefs().WriteInt(prefkeys::kTotalCash, 100000);
    s.Open();
    s.store->OnPrevButtonClick();  // item 3
    s.store->OnBuyButtonClick();
    s.store->PlayButton();
    EXPECT_EQ(s.menu->currentIndex, MainMenuController::kMissionScreen);
    // Items 0 and 3 are owned, giving slots 2 and 5. An empty optional means that the key must be
    // absent, which a fallback number could not express.
    const std::optional<int> afterFirst[] = {2, std::nullopt, std::nullopt, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string key = "Guns" + std::to_string(i);
        EXPECT_EQ(s.Prefs().HasKey(key) ? std::optional<int>(s.Prefs().ReadInt(key)) : std::nullopt,
                  afterFirst[i]);
    }
    // A key once written keeps its value; a weapon bought since gets its own.
    s.Prefs().WriteInt("Guns0", 7);
    s.store->OnPrevButtonClick();  // item 2
    s.store->OnBuyButtonClick();
    s.store->PlayButton();
    // A second press in a row must change nothing.
    s.store->PlayButton();
    EXPECT_EQ(s.Prefs().ReadInt("Guns0"), 7);
    EXPECT_EQ(s.Prefs().ReadInt("Guns2"), 4);
    EXPECT_EQ(s.Prefs().ReadInt("Guns3"), 5);
    EXPECT_FALSE(s.Prefs().HasKey("Guns1"));
}

// The stored value is a slot, and the selected item is that slot less 2. An absent key counts as
// slot 2, the pistol. Whatever is stored, the store opens on item 0.
TEST(WeaponsStoreTest, StoredGunOutsideTheItemsOpensOnItemZeroWithNothingSelected) {
    struct Case {
        std::optional<int> stored;
        int selected;  // -1: none, with one log line
    };
    // Slot 5 is item 3, the last one, so 6 is the first value too high and 1 the first too low.
    // INT_MIN is there because taking 2 from it would overflow an int.
    const Case cases[] = {
        {std::nullopt, 0}, {2, 0},  {5, 3},   {3, 1},        {6, -1},
        {1, -1},           {0, -1}, {-4, -1}, {INT_MIN, -1}, {INT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        StoreScene s;
        if (c.stored) s.Prefs().WriteInt(prefkeys::kCurrentGun, *c.stored);
        // Must exist before Open, since the line is logged while the store starts.
        LogCapture log;
        s.Open();
        EXPECT_EQ(s.store->currentIndex, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Card(i).isSelected, i == c.selected) << i;
        // The fallback of 2 just completes the text for the absent key, where no such line is
        // expected.
        const std::string line = "Stored gun " + std::to_string(c.stored.value_or(2)) +
                                 " is no item of the store; none is selected";
        EXPECT_EQ(log.CountLine(line), c.selected < 0 ? 1u : 0u);
        // With nothing selected, the owned pistol may be selected again.
        EXPECT_EQ(s.SelectShown(), c.selected != 0);
        s.driver.StepFrames(90);
        // The character holds the weapon of the card on view, not the stored one: even a stored 5
        // ends with slot 2.
        EXPECT_EQ(s.GunsShown(), std::vector<int>{2});
    }
}

// Guns1 and Guns3 hold values outside the slots, while Guns2 holds the 4 that belongs to item 2
// and must not be mentioned in the log.
TEST(WeaponsStoreTest, GunsKeyHoldingNoSlotIsReportedOnceAndLeftAsItIs) {
    StoreScene s;
    s.Prefs().WriteInt(prefkeys::kTotalCash, 100000);
    // Makes item 1 a bought weapon, so that Play has a reason to write Guns1 and the 99 can prove
    // that it does not.
    s.Prefs().WriteInt("ShotGunPurchased", 1);
    s.Prefs().WriteInt("Guns1", 99);
    s.Prefs().WriteInt("Guns3", -2);
    s.Prefs().WriteInt("Guns2", 4);
    LogCapture log;
    s.Open();
    EXPECT_EQ(log.CountLine("Stored Guns1 holds 99, no slot of the weapon order; left as it is"),
              1u);
    EXPECT_EQ(log.CountLine("Stored Guns3 holds -2, no slot of the weapon order; left as it is"),
              1u);
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("Guns2"), std::string::npos);
    s.store->PlayButton();
    EXPECT_EQ(s.Prefs().ReadInt("Guns1"), 99);
    // Guns0 was absent, so Play still records the pistol: bad values in other keys do not stop it.
    EXPECT_EQ(s.Prefs().ReadInt("Guns0"), 2);
}

// With no menu there is no balance to pay from, so a purchase does nothing and the not-enough
// panel stays hidden too. s.menu is null here and must not be used.
TEST(WeaponsStoreTest, WithoutAMenuNothingIsBoughtAndPlayOnlyRecords) {
    StoreScene s(false);
    s.Open();
    s.store->OnNextButtonClick();
    s.store->OnBuyButtonClick();
    EXPECT_FALSE(s.Card(1).isPurchased);
    EXPECT_FALSE(s.PanelShown());
    s.store->PlayButton();
    EXPECT_EQ(s.Prefs().ReadInt("Guns0"), 2);
}

TEST(WeaponsStoreTest, AnEmptyStoreOpensAndTurnsWithoutACard) {
    StoreScene s;
    // Only the list is emptied; the card objects remain below the store. Card() must not be called
    // after this, as there is no entry to return.
    s.store->weapons.clear();
    s.Open();
    // Each handler has to cope with having no current item: there is nothing to wrap round to,
    // buy, select or record.
    s.store->OnNextButtonClick();
    s.store->OnPrevButtonClick();
    s.store->OnBuyButtonClick();
    s.store->OnSelectButtonClick();
    s.store->PlayButton();
    s.driver.StepFrames(5);
    EXPECT_FALSE(s.BuyShown());
    EXPECT_FALSE(s.SelectShown());
}

}  // namespace
}  // namespace fc::test
