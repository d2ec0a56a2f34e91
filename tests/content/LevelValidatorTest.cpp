// The level file checks: every fault is one message naming the file and the
// field, and a faulty level is never handed out.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes/LevelLoader.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

using Json = nlohmann::json;
// Only a label handed over with the text: the expected messages begin with it, and the level name
// "test" checked below comes from its last part without the extension.
const std::string kFile = "levels/test.json";

// A small level that passes every check: two cover points, waves 2,1 / 1.
Json GoodLevel() {
    // The cases below reach into this data by index and key, so moving an entry or filling in an
    // omitted field changes what they test. The spelling prorityIndex is the key that the expected
    // messages quote. A fresh value is built on each call, so a caller may spoil its own.
    return Json::parse(R"({
      "playerStart": {"position": [0, 0, -10], "yaw": 0},
      "coverPoints": [
        {"position": [0, 0, 0], "prorityIndex": 1,
         "leftCover": {"position": [-2, 0, 0]}, "rightCover": {"position": [2, 0, 0]}},
        {"position": [0, 0, 10], "prorityIndex": 2, "isSlideOffset": false,
         "leftCover": {"position": [-2, 0, 10], "isAvailable": false},
         "rightCover": {"position": [2, 0, 10], "isJump": false}}
      ],
      "waveManagers": [
        {"wavesEnemy": [2, 1], "spawnPoint": {"position": [0, 0, 20]}, "enemyPositions": [[1, 0, 5]]},
        {"wavesEnemy": [1], "spawnPoint": {"position": [0, 0, 30], "yaw": 180}, "enemyPositions": [[1, 0, 15]]}
      ],
      "targetPoints": [{"position": [0, 0, 5]}, {"position": [0, 0, 15]}],
      "geometry": {
        "ground": {"position": [0, -0.5, 0], "size": [20, 1, 60]},
        "coverWalls": [{"position": [0, 0.6, 1], "size": [3, 1.2, 0.5], "color": [0.5, 0.5, 0.5]}],
        "buildings": [{"name": "Hut", "position": [8, 2, 0], "size": [4, 4, 4], "yaw": 30,
                       "color": [0.8, 0.7, 0.6, 1]}]
      }
    })");
}

bool Parse(const std::string& text, LevelData& out, std::vector<std::string>& errors) {
    return ParseLevelText(text, kFile, out, errors);
}

// Each message ends in a line break, the last one too, so an exact comparison needs the closing
// "\n". An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(LevelValidatorTest, AGoodLevelReadsEveryFieldAndDefault) {
    LevelData level;
    std::vector<std::string> errors;
    // Dumping to text sends the data through the same text parser as the malformed cases. The
    // check is an ASSERT because the lines after it index into lists that a failed parse would not
    // have filled.
    ASSERT_TRUE(Parse(GoodLevel().dump(), level, errors)) << Joined(errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(level.name, "test") << "named after the file when the data gives no name";
    EXPECT_EQ(level.sourceFile, kFile);
    ASSERT_EQ(level.coverPoints.size(), 2u);
    // The second point is the one that mixes flags given as false with flags left out. Its left
    // side gives only isAvailable and its right side only isJump, so mixed-up sides or flags would
    // show, and so would a side's false isJump leaking into the point's own.
    const LevelData::CoverPointData& second = level.coverPoints[1];
    EXPECT_FLOAT_EQ(second.prorityIndex, 2.0f);
    EXPECT_FALSE(second.isSlideOffset);
    EXPECT_TRUE(second.isJump) << "defaults to true";
    EXPECT_FALSE(second.leftCover.isAvailable);
    EXPECT_TRUE(second.leftCover.isJump);
    EXPECT_TRUE(second.rightCover.isAvailable);
    EXPECT_FALSE(second.rightCover.isJump);
    EXPECT_FLOAT_EQ(second.rightCover.position.x, 2.0f);
    ASSERT_EQ(level.waveManagers.size(), 2u);
    // The outer parentheses keep the comma inside {2, 1} from splitting the macro's arguments.
    EXPECT_EQ(level.waveManagers[0].wavesEnemy, (std::vector<int>{2, 1}));
    EXPECT_FLOAT_EQ(level.waveManagers[1].spawnPoint.yaw, 180.0f);
    EXPECT_FLOAT_EQ(level.waveManagers[1].spawnPoint.position.z, 30.0f);
    ASSERT_EQ(level.targetPoints.size(), 2u);
    EXPECT_FLOAT_EQ(level.ground.size.z, 60.0f);
    EXPECT_FLOAT_EQ(level.ground.color.x, 0.7f) << "boxes default to light grey";
    ASSERT_EQ(level.buildings.size(), 1u);
    EXPECT_EQ(level.buildings[0].name, "Hut");
    EXPECT_FLOAT_EQ(level.buildings[0].yaw, 30.0f);
    // The wall's colour has three numbers, so w has to be filled in; the building's colour has
    // four, which covers the other accepted length.
    EXPECT_FLOAT_EQ(level.coverWalls[0].color.w, 1.0f) << "three colour numbers mean opaque";
}

// Each case breaks a good level in one way and looks for its message as a substring. Entries that
// start with "levels/test.json: " also check the file name; the shorter ones check only the field
// path and the wording.
TEST(LevelValidatorTest, EachFaultIsNamedByFileAndField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no player start", [](Json& j) { j.erase("playerStart"); },
         "levels/test.json: playerStart: missing field"},
        {"side position not a vector",
         [](Json& j) { j["coverPoints"][1]["leftCover"]["position"] = "left"; },
         "levels/test.json: coverPoints[1].leftCover.position: expected an array of 3 numbers"},
        {"position of two numbers",
         [](Json& j) {
             // The JSON library turns {1, 2} into the array [1, 2], as it makes an object only
             // from pairs that begin with a string. The value is thus of the right kind but one
             // number short.
             j["playerStart"]["position"] = {1, 2};
         },
         "playerStart.position: expected an array of 3 numbers"},
        {"no right position", [](Json& j) { j["coverPoints"][0].erase("rightCover"); },
         "coverPoints[0].rightCover: missing field"},
        {"priority missing", [](Json& j) { j["coverPoints"][0].erase("prorityIndex"); },
         "coverPoints[0].prorityIndex: missing field"},
        {"priority as text", [](Json& j) { j["coverPoints"][0]["prorityIndex"] = "1"; },
         "coverPoints[0].prorityIndex: expected a number"},
        {"flag as text", [](Json& j) { j["coverPoints"][0]["leftCover"]["isAvailable"] = "yes"; },
         "coverPoints[0].leftCover.isAvailable: expected true or false"},
        {"slide flag as number", [](Json& j) { j["coverPoints"][1]["isSlideOffset"] = 1; },
         "coverPoints[1].isSlideOffset: expected true or false"},
        {"fewer wave managers", [](Json& j) { j["waveManagers"].erase(1); },
         "levels/test.json: waveManagers: expected 2 entries (one per cover point), found 1"},
        {"more wave managers", [](Json& j) { j["waveManagers"].push_back(j["waveManagers"][1]); },
         "waveManagers: expected 2 entries (one per cover point), found 3"},
        {"first point joins too late",
         [](Json& j) {
             // With 15 and 10 the smallest value is 10, which already fails because the upper
             // bound is exclusive. It belongs to the second point, so the message must name
             // coverPoints[1] and not simply the first entry.
             j["coverPoints"][0]["prorityIndex"] = 15;
             j["coverPoints"][1]["prorityIndex"] = 10;
         },
         "coverPoints[1].prorityIndex: the smallest prorityIndex must be 0 or more and below 10"},
        {"negative priority", [](Json& j) { j["coverPoints"][0]["prorityIndex"] = -1; },
         "coverPoints[0].prorityIndex: the smallest prorityIndex must be 0 or more and below 10"},
        {"no cover points",
         [](Json& j) {
             j["coverPoints"] = Json::array();
             // Emptied as well so that the rule of one manager per cover point still holds, 0 to
             // 0, and the lack of cover points is the fault under test.
             j["waveManagers"] = Json::array();
         },
         "coverPoints: expected at least one cover point"},
        {"cover points not a list", [](Json& j) { j["coverPoints"] = Json::object(); },
         "coverPoints: expected an array"},
        {"fractional soldiers", [](Json& j) { j["waveManagers"][0]["wavesEnemy"][1] = 2.5; },
         "waveManagers[0].wavesEnemy[1]: expected a whole number"},
        {"negative soldiers", [](Json& j) { j["waveManagers"][1]["wavesEnemy"][0] = -3; },
         "waveManagers[1].wavesEnemy[0]: expected 0 to 1000 soldiers, found -3"},
        {"no waves", [](Json& j) { j["waveManagers"][1]["wavesEnemy"] = Json::array(); },
         "waveManagers[1].wavesEnemy: expected at least one wave"},
        {"no enemy positions",
         [](Json& j) { j["waveManagers"][0]["enemyPositions"] = Json::array(); },
         "waveManagers[0].enemyPositions: expected at least one position"},
        {"bad enemy position",
         [](Json& j) {
             // Three entries, so the length is right and only the type of the middle one is wrong:
             // counting alone would let this through.
             j["waveManagers"][0]["enemyPositions"][0] = {1, "a", 3};
         },
         "waveManagers[0].enemyPositions[0]: expected an array of 3 numbers"},
        {"no spawn point", [](Json& j) { j["waveManagers"][0].erase("spawnPoint"); },
         "waveManagers[0].spawnPoint: missing field"},
        {"too few target points", [](Json& j) { j["targetPoints"].erase(1); },
         "targetPoints: expected at least 2 entries for the air attacks of the wave managers, "
         "found 1"},
        {"target point not an object", [](Json& j) { j["targetPoints"][0] = 3; },
         "targetPoints[0]: expected an object"},
        {"no geometry", [](Json& j) { j.erase("geometry"); },
         "levels/test.json: geometry: missing field"},
        {"no ground", [](Json& j) { j["geometry"].erase("ground"); },
         "geometry.ground: missing field"},
        {"flat box",
         [](Json& j) {
             // Zero sits exactly on the excluded lower bound, and the [1] in the expected path
             // picks out the middle component.
             j["geometry"]["buildings"][0]["size"] = {4, 0, 4};
         },
         "geometry.buildings[0].size[1]: expected a number above 0 and at most 10000 m, found 0"},
        {"bad colour",
         [](Json& j) {
             j["geometry"]["coverWalls"][0]["color"] = {1, 1};
         },
         "geometry.coverWalls[0].color: expected an array of 3 or 4 numbers"},
        {"misspelt optional field",
         [](Json& j) { j["coverPoints"][0]["leftCover"]["isAvailble"] = false; },
         "coverPoints[0].leftCover.isAvailble: unknown field"},
        {"unknown top-level field", [](Json& j) { j["coverPoint"] = Json::array(); },
         "levels/test.json: coverPoint: unknown field"},
        {"yaw as text", [](Json& j) { j["geometry"]["buildings"][0]["yaw"] = "east"; },
         "geometry.buildings[0].yaw: expected a number"},
    };
    for (const Case& c : cases) {
        // A new level for each case keeps the faults from adding up.
        Json j = GoodLevel();
        c.spoil(j);
        LevelData level;
        // A marker: a level that had been handed out would carry the name "test" taken from the
        // file, so finding the marker afterwards shows that the output was left alone.
        level.name = "untouched";
        std::vector<std::string> errors;
        EXPECT_FALSE(Parse(j.dump(), level, errors)) << c.what;
        // Further messages beside the expected one do not fail a case; the exact number of
        // messages is checked in the tests below.
        EXPECT_NE(Joined(errors).find(c.expected), std::string::npos)
            << c.what << ": expected\n  " << c.expected << "\ngot\n"
            << Joined(errors);
        EXPECT_EQ(level.name, "untouched") << c.what << ": a faulty level is not handed out";
    }
}

TEST(LevelValidatorTest, MalformedTextGivesTheParsersLineAndColumn) {
    struct Case {
        const char* text;
        std::string expected;
    };
    for (const Case& c : {Case{"{\n  \"playerStart\": {\n    \"position\": [0, 0, 0],,\n",
                               "playerStart: malformed JSON at line 3, column 27"},
                          Case{"{\"a\": tru}", "a: malformed JSON at line 1, column 10"},
                          Case{"{\"a\": [1, 2,]}", "a[2]: malformed JSON at line 1, column 13"},
                          Case{"", "malformed JSON at line 1, column 1"}}) {
        LevelData level;
        std::vector<std::string> errors;
        EXPECT_FALSE(Parse(c.text, level, errors));
        // A syntax error gives a single message, unlike field faults, which are collected. The
        // ASSERT also guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; whatever follows the column number is left open.
        EXPECT_EQ(errors[0].rfind("levels/test.json: " + c.expected, 0), 0u) << errors[0];
    }
    std::vector<std::string> errors;
    LevelData level;
    // Valid JSON of the wrong kind: the message has neither a position nor a field path, and the
    // exact comparison also shows that it is the only one.
    EXPECT_FALSE(Parse("[1, 2]", level, errors));
    EXPECT_EQ(Joined(errors), "levels/test.json: expected a JSON object at the top\n");
}

// The faults lie in three separate sections: a cover point, a wave list and the ground. A count of
// exactly 3 shows that checking goes on after a fault and that no fault brings a second message
// with it.
TEST(LevelValidatorTest, AllFaultsOfAFileAreReportedTogether) {
    Json j = GoodLevel();
    j["coverPoints"][0]["leftCover"]["position"] = 7;
    j["waveManagers"][1]["wavesEnemy"][0] = "many";
    j["geometry"]["ground"].erase("size");
    LevelData level;
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse(j.dump(), level, errors));
    EXPECT_EQ(errors.size(), 3u) << Joined(errors);
}

TEST(LevelValidatorTest, FilesAreNamedRelativeToTheContentFolder) {
    LevelData level;
    std::vector<std::string> errors;
    // This reads the real mission file, so a fault in that content fails here too. The loader is
    // given the path from LevelFilePath, yet sourceFile holds the short form beginning with
    // "levels/".
    EXPECT_TRUE(LoadLevelFile(LevelFilePath("mission01.json"), level, errors)) << Joined(errors);
    EXPECT_EQ(level.sourceFile, "levels/mission01.json");

    // The exact comparison below must see the messages of the second call only.
    errors.clear();
    EXPECT_FALSE(LoadLevelFile(LevelFilePath("no_such_level.json"), level, errors));
    EXPECT_EQ(Joined(errors), "levels/no_such_level.json: cannot open the file\n");

    TempFolder folder;
    // This file lies in a temporary folder and not under the content folder, so the messages are
    // expected to carry the path just as it was passed in.
    const std::string path = folder.File("bad_level.json");
    {
        // The inner block closes the stream, which writes out its buffer before the loader opens
        // the file.
        std::ofstream out(path);
        out << "{ \"playerStart\": 3 }";
    }
    // This variant takes no error list, so its messages can be seen only in the log; the capture
    // has to exist before the call.
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_FALSE(LoadLevelFileOrLog(path, level));
    EXPECT_TRUE(log.HasErrorContaining(path + ": playerStart: expected an object"));
    // One closing line about the whole level is logged besides the fault itself. It is checked
    // with HasError, while the fault above is looked for as part of a message.
    EXPECT_TRUE(log.HasError(path + ": level not loaded; the mission cannot start"));
}

}  // namespace
}  // namespace fc::test
