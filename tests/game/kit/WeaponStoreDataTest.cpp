// The store cards of the weapons data file: the shipped cards, and one
// line naming the file and the field for every bad store field.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/kit/WeaponData.h"

namespace fc::test {
namespace {

using Json = nlohmann::json;

// Checks the store card inside each weapon entry, apart from the kit's own weapon fields. The
// shipped file and the built-in table must both give seven cards in slot order and agree on prices
// and damage. Bad cards are made by parsing the shipped text, editing one field and passing the
// result back to Parse as text, which must then fail with exactly one line. The last test takes
// values on the limits and shows that they are accepted.
std::string ShippedText() {
    std::ifstream in(FC_WEAPONS_FILE);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The checks use EXPECT and not ASSERT, so one bad value does not hide the others on the same
// card; the caller's trace adds the card's name to each failure.
void ExpectCardInLimits(const WeaponStoreCard& c) {
    EXPECT_GE(c.price, 0);
    EXPECT_GE(c.goldPrice, 0);
    for (int stat : {c.damage, c.fireRate, c.accuracy, c.ammo, c.zoom, c.range}) {
        EXPECT_GE(stat, 0);
        EXPECT_LE(stat, kMaxStoreStat);
    }
}

TEST(WeaponStoreDataTest, ShippedAndBuiltInCardsFollowTheKitsSlotOrder) {
    std::vector<std::string> errors;
    auto shipped = WeaponData::Parse(ShippedText(), "weapons.json", errors);
    ASSERT_TRUE(shipped) << ::testing::PrintToString(errors);
    const WeaponData builtIn = WeaponData::Defaults();
    // The cast gives both pointers the same type, which a braced list in a range-for needs; the
    // shipped data is not const and the built-in table is.
    for (const WeaponData* data : {static_cast<const WeaponData*>(&*shipped), &builtIn}) {
        SCOPED_TRACE(data == &builtIn ? "built-in" : "shipped");
        // Item i is slot i + 2, from the pistol to the rocket launcher.
        ASSERT_EQ(data->store.size(), 7u);
        // The size was asserted just before, for each table in turn, so the loop after this one
        // can use a single index for both stores.
        for (size_t i = 0; i < data->store.size(); ++i) {
            const WeaponStoreCard& c = data->store[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(static_cast<int>(c.slot), static_cast<int>(i) + 2);
            EXPECT_EQ(c.name, WeaponData::SlotName(c.slot));
            ExpectCardInLimits(c);
            // Only the pistol is owned from the start; everything else costs something.
            EXPECT_EQ(c.ownedFromStart, i == 0);
            if (i > 0) {
                EXPECT_GT(c.price, 0);
                EXPECT_GT(c.goldPrice, 0);
            }
        }
    }
    // The file and the built-in table tell the same story.
    for (size_t i = 0; i < builtIn.store.size(); ++i) {
        EXPECT_EQ(shipped->store[i].price, builtIn.store[i].price) << i;
        EXPECT_EQ(shipped->store[i].goldPrice, builtIn.store[i].goldPrice) << i;
        EXPECT_EQ(shipped->store[i].damage, builtIn.store[i].damage) << i;
    }
}

TEST(WeaponStoreDataTest, EachBadStoreFieldIsOneLineNamingFileAndField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string expect;
    };
    // The return type must be spelled out as a reference: plain auto deduction would return a
    // copy, and the edits would be lost instead of reaching the document.
    auto store = [](Json& j, int i) -> Json& { return j["weapons"][i]["store"]; };
    // Whole numbers outside the limits get the range message, including 3000000000, which is past
    // the largest 32-bit int of 2147483647. Texts, bools and numbers with a decimal point or
    // exponent get the integer message, so 1e300 is reported by its type and not by its size.
    const std::vector<Case> cases = {
        {"negative price", [&](Json& j) { store(j, 1)["price"] = -1500; },
         "weapons.json: weapons[1] (ShotGun).store.price: must be from 0 to 1000000000"},
        {"price past an int", [&](Json& j) { store(j, 1)["price"] = 3000000000LL; },
         "weapons.json: weapons[1] (ShotGun).store.price: must be from 0 to 1000000000"},
        {"price as text", [&](Json& j) { store(j, 2)["price"] = "3000"; },
         "weapons.json: weapons[2] (MP5).store.price: must be an integer"},
        {"fractional gold", [&](Json& j) { store(j, 3)["goldPrice"] = 12.5; },
         "weapons.json: weapons[3] (Ak47).store.goldPrice: must be an integer"},
        {"negative gold", [&](Json& j) { store(j, 3)["goldPrice"] = -1; },
         "weapons.json: weapons[3] (Ak47).store.goldPrice: must be from 0 to 1000000000"},
        {"missing price", [&](Json& j) { store(j, 4).erase("price"); },
         "weapons.json: weapons[4] (M4).store.price: missing"},
        {"damage past a full bar", [&](Json& j) { store(j, 5)["damage"] = 101; },
         "weapons.json: weapons[5] (Sniper).store.damage: must be from 0 to 100"},
        {"negative fire rate", [&](Json& j) { store(j, 0)["fireRate"] = -3; },
         "weapons.json: weapons[0] (M1911).store.fireRate: must be from 0 to 100"},
        {"accuracy as a fraction", [&](Json& j) { store(j, 0)["accuracy"] = 0.5; },
         "weapons.json: weapons[0] (M1911).store.accuracy: must be an integer"},
        {"missing ammo", [&](Json& j) { store(j, 6).erase("ammo"); },
         "weapons.json: weapons[6] (RocketLauncher).store.ammo: missing"},
        {"zoom as bool", [&](Json& j) { store(j, 6)["zoom"] = true; },
         "weapons.json: weapons[6] (RocketLauncher).store.zoom: must be an integer"},
        {"range past double", [&](Json& j) { store(j, 2)["range"] = 1e300; },
         "weapons.json: weapons[2] (MP5).store.range: must be an integer"},
        {"owned as text", [&](Json& j) { store(j, 0)["ownedFromStart"] = "yes"; },
         "weapons.json: weapons[0] (M1911).store.ownedFromStart: must be true or false"},
        {"no store card", [&](Json& j) { j["weapons"][2].erase("store"); },
         "weapons.json: weapons[2] (MP5).store: missing"},
        {"card not an object", [&](Json& j) { j["weapons"][1]["store"] = 1500; },
         "weapons.json: weapons[1] (ShotGun).store: must be an object"},
        {"card on a slot the store has no item for",
         [&](Json& j) {
             // Copying a complete entry keeps every field valid, so the slot is the only thing
             // wrong. The seven shipped entries take positions 0 to 6, which puts this one at
             // weapons[7].
             Json knife = j["weapons"][0];
             knife["name"] = "Knife";
             j["weapons"].push_back(knife);
         },
         "weapons.json: weapons[7] (Knife).store: only the slots M1911 to RocketLauncher are sold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = Json::parse(ShippedText());
        c.edit(j);
        std::vector<std::string> errors;
        EXPECT_FALSE(WeaponData::Parse(j.dump(), "weapons.json", errors));
        // Compares the whole list, so a follow-up line fails the test as well: an entry without
        // its card must give one "missing" line and not one for each field of the card.
        EXPECT_EQ(errors, std::vector<std::string>{c.expect});
    }
}

TEST(WeaponStoreDataTest, OwnedFromStartMayBeLeftOutAndEdgesOfTheLimitsAreKept) {
    Json j = Json::parse(ShippedText());
    // A reference into the document, so the changes below are part of what j.dump() writes out.
    Json& pistol = j["weapons"][0]["store"];
    pistol.erase("ownedFromStart");
    // The limits are inclusive: the highest price, a gold price of 0, a stat of 100 and a stat of
    // 0 must all come through unchanged.
    pistol["price"] = kMaxStorePrice;
    pistol["goldPrice"] = 0;
    pistol["zoom"] = 100;
    pistol["range"] = 0;
    std::vector<std::string> errors;
    auto data = WeaponData::Parse(j.dump(), "weapons.json", errors);
    ASSERT_TRUE(data) << ::testing::PrintToString(errors);
    const WeaponStoreCard& c = data->store[0];
    // An absent flag reads as false, even for the pistol, whose shipped card sets it to true.
    EXPECT_FALSE(c.ownedFromStart);
    EXPECT_EQ(c.price, kMaxStorePrice);
    EXPECT_EQ(c.goldPrice, 0);
    EXPECT_EQ(c.zoom, 100);
    EXPECT_EQ(c.range, 0);
    // The kit's own fields of the same names are untouched by the card's.
    EXPECT_FLOAT_EQ(data->Find(WeaponType::M1911)->range, 60.0f);
    EXPECT_EQ(data->Find(WeaponType::M1911)->damage, 25);
}

}  // namespace
}  // namespace fc::test
