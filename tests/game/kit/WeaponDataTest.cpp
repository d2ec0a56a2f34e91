// The weapons data file: the shipped file, and the validation messages
// that name the file and the field.
#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/kit/WeaponData.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Checks the weapons data parser from three sides: the shipped file must parse and cover slots 2
// to 8, a single edit to it must produce the expected message, and a file that cannot be used must
// still leave a full built-in table. ShippedText supplies the text, which the message test parses
// again for each case, so one case's edit does not reach the next. Parse gives an empty result on
// failure and reports through the errors list passed to it.
std::string ShippedText() {
    std::ifstream in(FC_WEAPONS_FILE);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WeaponDataTest, ShippedFileHasEverySlotFromPistolToRocketLauncher) {
    std::vector<std::string> errors;
    auto data = WeaponData::Parse(ShippedText(), "weapons.json", errors);
    ASSERT_TRUE(data) << ::testing::PrintToString(errors);
    for (int slot = 2; slot <= 8; ++slot) {
        const WeaponStats* s = data->Find(static_cast<WeaponType>(slot));
        ASSERT_NE(s, nullptr) << slot;
        EXPECT_EQ(s->name, WeaponData::SlotName(static_cast<WeaponType>(slot)));
        EXPECT_GT(s->damage, 0);
        EXPECT_GE(s->clipSize, 1);
    }
    EXPECT_TRUE(data->Find(WeaponType::MP5)->automatic);
    EXPECT_FALSE(data->Find(WeaponType::Sniper)->automatic);
    EXPECT_EQ(data->Find(WeaponType::ShotGun)->pellets, 8);
    EXPECT_EQ(data->Find(WeaponType::M1911)->pellets, 1) << "pellets may be left out";
}

TEST(WeaponDataTest, EachProblemIsNamedWithFileAndField) {
    using Json = nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string expect;
    };
    // The number in a message is the position in the list, not the slot: weapons[2] is the MP5,
    // which sits in slot 4. The name in brackets is read from the entry itself, so a renamed entry
    // shows its new name and an entry whose name is not a text shows none.
    const std::vector<Case> cases = {
        {"missing field", [](Json& j) { j["weapons"][2].erase("clipSize"); },
         "weapons.json: weapons[2] (MP5).clipSize: missing"},
        {"bool as text", [](Json& j) { j["weapons"][0]["automatic"] = "yes"; },
         "weapons.json: weapons[0] (M1911).automatic: must be true or false"},
        {"fractional damage", [](Json& j) { j["weapons"][3]["damage"] = 2.5; },
         "weapons.json: weapons[3] (Ak47).damage: must be an integer"},
        {"number as text", [](Json& j) { j["weapons"][5]["range"] = "far"; },
         "weapons.json: weapons[5] (Sniper).range: must be a number"},
        {"zero fire rate", [](Json& j) { j["weapons"][4]["fireRate"] = 0; },
         "weapons.json: weapons[4] (M4).fireRate: must be above 0 and at most 100"},
        {"empty clip", [](Json& j) { j["weapons"][1]["clipSize"] = 0; },
         "weapons.json: weapons[1] (ShotGun).clipSize: must be from 1 to 1000"},
        {"unknown name", [](Json& j) { j["weapons"][6]["name"] = "Bazooka"; },
         "weapons.json: weapons[6] (Bazooka).name: 'Bazooka' is not a weapon slot name"},
        {"name not text", [](Json& j) { j["weapons"][6]["name"] = 8; },
         "weapons.json: weapons[6].name: must be a text"},
        {"duplicate slot", [](Json& j) { j["weapons"][1]["name"] = "M1911"; },
         "weapons.json: weapons[1] (M1911).name: a second entry for this slot"},
        {"missing slot", [](Json& j) { j["weapons"].erase(5); },
         "weapons.json: weapons: no entry for Sniper"},
        {"entry not an object", [](Json& j) { j["weapons"][0] = 3; },
         "weapons.json: weapons[0]: must be an object"},
        {"no list", [](Json& j) { j = Json::object(); },
         "weapons.json: weapons: missing or not a list"},
    };
    for (const Case& c : cases) {
        Json j = Json::parse(ShippedText());
        c.edit(j);
        std::vector<std::string> errors;
        auto data = WeaponData::Parse(j.dump(), "weapons.json", errors);
        EXPECT_FALSE(data) << c.what;
        // Looks for the expected line among all of them, since one edit can break two rules:
        // renaming the second entry to M1911 makes a duplicate and also leaves ShotGun without an
        // entry.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.expect), errors.end())
            << c.what << ": " << ::testing::PrintToString(errors);
    }
}

TEST(WeaponDataTest, BadOrMissingFileFallsBackToTheBuiltInTable) {
    Log::SetEcho(false);
    TempFolder folder;
    std::string bad = folder.File("bad-weapons.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. The text breaks off inside the first entry, so it is not valid
    // JSON.
    std::ofstream(bad) << "{ \"weapons\": [ { \"name\": \"M1911\" ";
    for (const std::string& path : {bad, folder.File("no-such-weapons.json")}) {
        LogCapture log;
        WeaponData data = WeaponData::LoadOrDefaults(path);
        EXPECT_TRUE(log.HasErrorContaining(path)) << path;
        // The two paths fail at different stages, so either wording is accepted: one file is read
        // but does not parse, the other cannot be read at all.
        EXPECT_TRUE(log.HasError(path + ": using the built-in weapons") ||
                    log.HasError(path + ": cannot be read; using the built-in weapons"));
        for (int slot = 2; slot <= 8; ++slot)
            EXPECT_NE(data.Find(static_cast<WeaponType>(slot)), nullptr);
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(WeaponData::Parse("[1,", "x.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    // A result of 0 from rfind with start 0 means that the line begins with this text; the column
    // number that follows is left open.
    EXPECT_EQ(errors[0].rfind("x.json: [1]: malformed JSON at line 1, column ", 0), 0u) << errors[0];
    // Past a double, past a float, past an int and a key given twice: a line
    // naming the file and the field.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"weapons": [{"name": "M1911", "damage": 1e400}]})", "damage"},
        {R"({"weapons": [{"name": "M1911", "range": 1e39}]})", "range"},
        {R"({"weapons": [{"name": "M1911", "clipSize": 1e20}]})", "clipSize"},
        {R"({"weapons": [{"name": "M1911", "name": "M4"}]})", "name"}};
    for (auto [text, field] : faults) {
        SCOPED_TRACE(text);
        // The list is shared by all the faults, so it is emptied here; a line left from the
        // previous text must not count for this one.
        errors.clear();
        EXPECT_FALSE(WeaponData::Parse(text, "x.json", errors));
        const std::string named = std::string(".") + field + ": ";
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            // The field is matched with its dot and colon, as in ".damage: ", so a line that
            // merely mentions the word elsewhere does not count. Other lines may be present too,
            // because these texts hold one incomplete entry.
            return e.rfind("x.json: weapons[0]", 0) == 0 && e.find(named) != std::string::npos;
        });
        EXPECT_TRUE(found) << "no line names " << field;
    }
}

}  // namespace
}  // namespace fc::test
