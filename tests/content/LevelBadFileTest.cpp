// Hostile level files, each made from the shipped mission01.json by spoiling
// one field: the loader answers every one with one message naming the file
// and the field, and never crashes; a level built from such a file does not
// exist.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/scenes/LevelBuilder.h"
#include "content/scenes/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Ends every message with a newline, so an empty list gives an empty text and a comparison with a
// single line has to include the "\n".
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Reads the bytes unchanged, since tests cut the text at byte positions and expect exact line and
// column numbers. If the file cannot be opened the text is empty, and Spoiled then reports that
// its search text was not found.
std::string Mission01Text() {
    std::ifstream in(LevelFilePath("mission01.json"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// mission01.json with its only occurrence of `find` replaced.
std::string Spoiled(const std::string& find, const std::string& replace) {
    std::string text = Mission01Text();
    // The text must occur exactly once, or the fault would land in another field than the one the
    // message is expected to name. If it does not occur at all, `at + 1` wraps round to 0 and the
    // second search finds nothing either, so only the first expectation fails.
    const size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << "mission01.json has no " << find;
    EXPECT_EQ(text.find(find, at + 1), std::string::npos) << "mission01.json has two " << find;
    // With nothing to replace, the text goes back as it was. It then loads without a fault, and
    // the caller's expectation of a refusal fails too.
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

// Where nesting arrays in place of targetPoints[1].position passes the limit:
// three containers enclose it, so the 33rd one opened is its 30th array.
std::string DeepestPath() {
    std::string path = "targetPoints[1].position";
    // The first array is the position itself and has no index, so the 30th array is reached
    // through 29 of them.
    for (int i = 0; i < 29; ++i) path += "[0]";
    return path;
}

// Every test gets a fixture and folder of its own, writes a spoiled copy of the shipped level
// there, and hands it to the loader. Spoiled makes the faulty text and ExpectOneMessage judges the
// answer, so most tests are just tables of faults and expected messages.
class LevelBadFileTest : public ::testing::Test {
  protected:
    LevelBadFileTest() { Log::SetEcho(false); }

    // Writes `text` as a level file of the test's folder and loads it. The
    // level must be refused with exactly one line, which starts with the file
    // and `field` and contains `reason`.
    void ExpectOneMessage(const std::string& text, const std::string& field,
                          const std::string& reason) {
        const std::string path = folder.File("bad.json");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens it. Truncating matters because the same name is written many
        // times within one test.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        LevelData level;
        // A marker: if the loader wrote into the caller's level before refusing the file, the name
        // would no longer be this one.
        level.name = "untouched";
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadLevelFile(path, level, errors));
        EXPECT_EQ(level.name, "untouched") << "a faulty level is not handed out";
        // Guards the errors[0] below. A fatal assertion leaves only this helper, so a loop over
        // many cases goes on with the next one.
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        // An empty field stands for a fault of the whole document, where the message goes straight
        // from the file to the reason. Otherwise the start is for example "<path>:
        // playerStart.yaw: ".
        const std::string head = path + ": " + (field.empty() ? "" : field + ": ");
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(errors[0].rfind(head, 0), 0u) << "expected to start with " << head << "\n"
                                                << errors[0];
        EXPECT_NE(errors[0].find(reason), std::string::npos) << "expected " << reason << " in\n"
                                                             << errors[0];
    }

    TempFolder folder;
};

// The baseline for the rest: since the unchanged text loads, each refusal in the other tests comes
// from the one thing they spoiled.
TEST_F(LevelBadFileTest, TheShippedFileItselfLoads) {
    const std::string path = folder.File("good.json");
    std::ofstream(path, std::ios::binary) << Mission01Text();
    LevelData level;
    std::vector<std::string> errors;
    EXPECT_TRUE(LoadLevelFile(path, level, errors)) << Joined(errors);

    // Later points may join after the route has started, while the first
    // point's wave is still on its way.
    std::string late = Mission01Text();
    // The replacements run one after another on the same text, so no result may look like a later
    // search text. The comma belongs to the search for that reason: "1," does not match the start
    // of "12,". The priorities end up as 0, 5 and 12.
    for (auto [from, to] : {std::pair{"\"prorityIndex\": 1,", "\"prorityIndex\": 0,"},
                            std::pair{"\"prorityIndex\": 2,", "\"prorityIndex\": 5,"},
                            std::pair{"\"prorityIndex\": 3,", "\"prorityIndex\": 12,"}}) {
        // `from` and `to` may differ in length. If `from` were not in the file, replace would
        // throw std::out_of_range and fail the test.
        late.replace(late.find(from), std::string(from).size(), to);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << late;
    // The list is used for both loads, so it is emptied to show only what the second one reports.
    errors.clear();
    ASSERT_TRUE(LoadLevelFile(path, level, errors)) << Joined(errors);
    // The first load gave 3 for this point, so 12 shows that the second load replaced the earlier
    // data.
    EXPECT_FLOAT_EQ(level.coverPoints[2].prorityIndex, 12.0f);
}

// Every numeric field of the file, one number at a time, given values past
// a double, past a float and past the level's ranges.
TEST_F(LevelBadFileTest, EveryNumericFieldRefusesNumbersOutOfRange) {
    // One number of the file and how to spoil it. `find` often takes in neighbouring values,
    // because a bare "yaw": 0 would not pick out a single place.
    struct Field {
        std::string find;
        std::string pattern;  // `find` with @ where the bad number goes
        std::string field;
        std::string limits;       // the message for a number a float holds
        std::string floatLimits;  // the message for a number past a float
    };
    // These repeat the loader's own wording, limits included. A limit changed in the loader has to
    // be changed here too.
    const std::string coordinate = "expected a number from -10000 to 10000 m";
    const std::string yaw = "expected a number from -360 to 360 degrees";
    const std::string edge = "expected a number above 0 and at most 10000 m";
    const std::string channel = "expected a number from 0 to 1";
    const std::string whole = "expected a whole number";
    // For most fields a number too big for a float gets the same message as any other out of
    // range; coverPoints[1].prorityIndex has two different ones. wavesEnemy expects "a whole
    // number" even for 1e9, whose value is whole but which is written with an exponent.
    const std::vector<Field> fields = {
        {"[0, 0, -54]", "[0, @, -54]", "playerStart.position[1]", coordinate, coordinate},
        {"[0, 0, -54], \"yaw\": 0", "[0, 0, -54], \"yaw\": @", "playerStart.yaw", yaw, yaw},
        {"[4, 0, -1.1], \"yaw\": 0", "[@, 0, -1.1], \"yaw\": 0", "coverPoints[1].position[0]",
         coordinate, coordinate},
        {"[4, 0, -1.1], \"yaw\": 0", "[4, 0, -1.1], \"yaw\": @", "coverPoints[1].yaw", yaw, yaw},
        {"\"prorityIndex\": 2,", "\"prorityIndex\": @,", "coverPoints[1].prorityIndex",
         "expected 0 or more and below 100", "expected a number that fits a float"},
        {"[1.2, 0, -1.1]", "[1.2, 0, @]", "coverPoints[1].leftCover.position[2]", coordinate,
         coordinate},
        {"[-0.2, 0, 28.9]", "[-0.2, @, 28.9]", "coverPoints[2].rightCover.position[1]", coordinate,
         coordinate},
        {"[3, 2, 2]", "[3, @, 2]", "waveManagers[0].wavesEnemy[1]", whole, whole},
        {"[0, 0, -6], \"yaw\": 180", "[0, 0, @], \"yaw\": 180",
         "waveManagers[0].spawnPoint.position[2]", coordinate, coordinate},
        {"[4, 0, 24], \"yaw\": 180", "[4, 0, 24], \"yaw\": @", "waveManagers[1].spawnPoint.yaw",
         yaw, yaw},
        {"[10, 0, 13.8]", "[@, 0, 13.8]", "waveManagers[1].enemyPositions[2][0]", coordinate,
         coordinate},
        {"[0, 0, 56], \"yaw\": 180", "[0, 0, 56], \"yaw\": @", "targetPoints[3].yaw", yaw, yaw},
        {"[4, 0, 12]", "[4, 0, @]", "targetPoints[1].position[2]", coordinate, coordinate},
        {"[0, -0.5, 0]", "[0, @, 0]", "geometry.ground.position[1]", coordinate, coordinate},
        {"[60, 1, 120]", "[@, 1, 120]", "geometry.ground.size[0]", edge, edge},
        {"[0.78, 0.66, 0.46]", "[0.78, @, 0.46]", "geometry.ground.color[1]", channel, channel},
        {"[4, 0.6, 0]", "[4, @, 0]", "geometry.coverWalls[1].position[1]", coordinate, coordinate},
        {"[22, 4, -10], \"size\": [8, 8, 8]", "[22, 4, -10], \"size\": [8, 8, @]",
         "geometry.buildings[1].size[2]", edge, edge},
        {"\"yaw\": 15", "\"yaw\": @", "geometry.buildings[1].yaw", yaw, yaw},
    };
    // A number past a double is also past a float, so `pastDouble` is set only together with
    // `pastFloat`.
    struct Value {
        std::string text;
        bool pastFloat;
        bool pastDouble;
    };
    // A double ends near 1.8e308 and a float near 3.4e38, so 1e400 passes both, and 1e39 and
    // -3.5e38 only the float. The others fit a float but break every field's limits; 10000.5 lies
    // just beyond the widest one, 10000 m.
    const std::vector<Value> values = {{"1e400", true, true},    {"-1e400", true, true},
                                       {"1e39", true, false},    {"-3.5e38", true, false},
                                       {"1e30", false, false},   {"1e9", false, false},
                                       {"10000.5", false, false}};
    for (const Field& f : fields) {
        for (const Value& v : values) {
            SCOPED_TRACE(f.field + " = " + v.text);
            std::string pattern = f.pattern;
            pattern.replace(pattern.find('@'), 1, v.text);
            // `pastDouble` has to be asked first because those values also set `pastFloat`. The
            // message for them quotes the number as written. For prorityIndex, 1e400 gives "the
            // number 1e400 is out of range", -3.5e38 "expected a number that fits a float" and 1e9
            // "expected 0 or more and below 100".
            const std::string reason = v.pastDouble  ? "the number " + v.text + " is out of range"
                                       : v.pastFloat ? f.floatLimits
                                                     : f.limits;
            // 19 fields with 7 values each make 133 files, each with a single bad number.
            ExpectOneMessage(Spoiled(f.find, pattern), f.field, reason);
        }
    }
}

// Faults other than a number's size: the parser's, the format's and the
// ones that would leave a mission unable to end.
TEST_F(LevelBadFileTest, EachSpoiledFieldGivesOneMessageNamingIt) {
    // `field` is the path the message must name; it is empty where the fault belongs to the
    // document as a whole.
    struct Case {
        const char* what;
        std::string find;
        std::string replace;
        std::string field;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"NaN as a number", "\"prorityIndex\": 2,", "\"prorityIndex\": NaN,",
         "coverPoints[1].prorityIndex", "malformed JSON at line 11, column 59"},
        {"Infinity as a number", "[-6, 0, -15.8]", "[-6, Infinity, -15.8]",
         "waveManagers[0].enemyPositions[0][1]", "malformed JSON at line"},
        {"NaN as text", "\"prorityIndex\": 2,", "\"prorityIndex\": \"NaN\",",
         "coverPoints[1].prorityIndex", "expected a number"},
        {"a key twice", "\"prorityIndex\": 2,", "\"prorityIndex\": 2, \"prorityIndex\": 9,",
         "coverPoints[1].prorityIndex", "given twice"},
        {"a top-level key twice", "\"name\": \"Level1\",",
         "\"name\": \"Level1\", \"name\": \"Level2\",", "name", "given twice"},
        {"a box key twice", "\"name\": \"Tower\",", "\"name\": \"Tower\", \"name\": \"Tower\",",
         "geometry.buildings[1].name", "given twice"},
        {"a first wave of 0", "[3, 2, 2]", "[0, 2, 2]", "waveManagers[0].wavesEnemy[0]",
         "soldiers in the first wave, found 0"},
        {"a lone wave of 0", "\"wavesEnemy\": [3]", "\"wavesEnemy\": [0]",
         "waveManagers[2].wavesEnemy[0]", "soldiers in the first wave, found 0"},
        {"too many soldiers", "[3, 2, 2]", "[3, 2, 1001]", "waveManagers[0].wavesEnemy[2]",
         "expected 0 to 1000 soldiers, found 1001"},
        {"soldiers past an int64", "[3, 2, 2]", "[3, 2, 99999999999999999999]",
         "waveManagers[0].wavesEnemy[2]", "expected a whole number"},
        {"soldiers at the uint64 limit", "[3, 2, 2]", "[3, 2, 18446744073709551615]",
         "waveManagers[0].wavesEnemy[2]", "expected 0 to 1000 soldiers"},
        {"a priority joining after 10 s", "\"prorityIndex\": 3,",
         "\"prorityIndex\": 150,", "coverPoints[2].prorityIndex",
         "expected 0 or more and below 100, found 150"},
        {"a priority that never joins", "\"prorityIndex\": 3,", "\"prorityIndex\": 3e37,",
         "coverPoints[2].prorityIndex", "below 100, found 3e+37"},
        {"a negative first priority", "\"prorityIndex\": 1,", "\"prorityIndex\": -1,",
         "coverPoints[0].prorityIndex", "the smallest prorityIndex must be 0 or more"},
        {"position as text", "[0, 0, -54]", "\"start\"", "playerStart.position",
         "expected an array of 3 numbers"},
        {"waves as an object", "[3, 2, 2]", "{\"a\": 3}", "waveManagers[0].wavesEnemy",
         "expected an array"},
        {"flag as a number", "\"isSlideOffset\": false", "\"isSlideOffset\": 0",
         "coverPoints[2].isSlideOffset", "expected true or false"},
        {"colour as text", "[0.78, 0.66, 0.46]", "\"sand\"", "geometry.ground.color",
         "expected an array of 3 or 4 numbers"},
        {"name as a number", "\"name\": \"Warehouse\",", "\"name\": 7,",
         "geometry.buildings[0].name", "expected a text"},
        {"an unknown look", "\"look\": \"concrete\"", "\"look\": \"marble\"",
         "geometry.coverWalls[1].look", "expected plain, sandbags, crates, concrete or wreck"},
        {"look as a number", "\"look\": \"concrete\"", "\"look\": 2",
         "geometry.coverWalls[1].look", "expected a text"},
        {"a null position", "[4, 0, 12]", "null", "targetPoints[1].position",
         "expected an array of 3 numbers"},
        {"a level too wide for its navigation mesh", "[60, 1, 120]", "[2000, 1, 120]", "geometry",
         "no navigation mesh can be built for it: the level is too large"},
        {"a building too tall for the navigation mesh", "[22, 4, -10], \"size\": [8, 8, 8]",
         "[22, 4, -10], \"size\": [8, 1700, 8]", "geometry", "the level is too tall"},
        {"text after the document", "\n}\n", "\n}\n{}", "", "malformed JSON at line"},
        {"a bare value", Mission01Text(), "[1, 2, 3]", "", "expected a JSON object at the top"},
        {"deep nesting", "[4, 0, 12]", std::string(40, '[') + std::string(40, ']'), DeepestPath(),
         "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "A bare value" searches for the entire file text, so Spoiled swaps the whole document
        // for the array.
        ExpectOneMessage(Spoiled(c.find, c.replace), c.field, c.reason);
    }
}

// The file cut short at every place: one message, naming where it stopped.
TEST_F(LevelBadFileTest, TruncatedTextAnywhereGivesOneMessage) {
    const std::string text = Mission01Text();
    // Every cut before the last brace leaves the document open. Cuts after it would only drop
    // trailing white space and leave a complete level, so the loop stops short of it.
    const size_t end = text.rfind('}');
    ASSERT_NE(end, std::string::npos);
    // Starts at 0, the empty text. The text is parsed from memory under a made-up file name, which
    // spares a disk write for each cut.
    for (size_t cut = 0; cut < end; ++cut) {
        LevelData level;
        std::vector<std::string> errors;
        // Fatal assertions on purpose: one broken rule would otherwise be reported again for
        // nearly every position in the file.
        ASSERT_FALSE(ParseLevelText(text.substr(0, cut), "levels/cut.json", level, errors));
        ASSERT_EQ(errors.size(), 1u) << "cut at " << cut << "\n" << Joined(errors);
        ASSERT_EQ(errors[0].rfind("levels/cut.json: ", 0), 0u) << errors[0];
        ASSERT_NE(errors[0].find("malformed JSON at line"), std::string::npos) << errors[0];
    }
    // The quoted key, the colon and the space are 16 characters, so the text ends just before the
    // 2. The parser has read the key but no value, and the message can still name the field.
    ExpectOneMessage(text.substr(0, text.find("\"prorityIndex\": 2") + 16),
                     "coverPoints[1].prorityIndex", "unexpected end of input");
}

// Covers what fails before any parsing: a path that is no readable file, and a file over the size
// limit.
TEST_F(LevelBadFileTest, WhatIsNoLevelFileIsRefusedByName) {
    std::vector<std::string> errors;
    LevelData level;
    EXPECT_FALSE(LoadLevelFile(folder.Path().string(), level, errors)) << "a folder";
    // Compares the whole output, so a second message would fail this as well.
    EXPECT_EQ(Joined(errors), folder.Path().string() + ": cannot open the file\n");

    // 17u << 20 is 17825792 characters, above the limit of 16777216 even without the few bytes
    // around them. The text is well-formed JSON, so no parse error can take the place of the size
    // message.
    const std::string big = folder.File("big.json");
    {
        // The inner block closes the stream, so the file has its full size when the loader looks
        // at it.
        std::ofstream out(big, std::ios::binary);
        out << "{\"name\": \"" << std::string(17u << 20, 'x') << "\"}";
    }
    errors.clear();
    EXPECT_FALSE(LoadLevelFile(big, level, errors));
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("more than the 16777216 a data file may have"), std::string::npos)
        << errors[0];
}

// The ground turned by its yaw spans more than its edges: 1200 m square fits
// the navigation grid (1637 m at the level's cell size) along the axes, not
// at 45 degrees.
TEST_F(LevelBadFileTest, TheNavigationGridIsCheckedWithTheBoxesAsTurned) {
    // Ends in a comma and a space so that a yaw can be added behind it. Turned by 45 degrees, the
    // square spans 1200 times the root of 2, about 1697 m, which is more than the 1637 m that fit.
    const std::string square = "\"size\": [1200, 1, 1200], ";
    LevelData level;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseLevelText(Spoiled("\"size\": [60, 1, 120], ", square), "levels/square.json",
                               level, errors))
        << Joined(errors);
    // The size is within the limit for a single edge, so the message names "geometry" as a whole
    // and not ground.size.
    ExpectOneMessage(Spoiled("\"size\": [60, 1, 120], ", square + "\"yaw\": 45, "), "geometry",
                     "the level is too large for one mesh");
}

// A level of 1e9 m, or merely too large for its navigation grid, builds
// nothing: not the tree, not the grid that such a size would overflow.
TEST_F(LevelBadFileTest, BuildingAHugeLevelFailsCleanly) {
    // `size` goes in for both horizontal edges of the ground. The first three values are refused
    // at the edge itself; 2000 is an allowed edge, at most 10000 m, but too large for the mesh, so
    // there the field is "geometry".
    struct Case {
        const char* size;
        const char* field;
    };
    for (const Case& c :
         {Case{"1e9", "geometry.ground.size[0]"}, Case{"1e30", "geometry.ground.size[0]"},
          Case{"1e400", "geometry.ground.size[0]"}, Case{"2000", "geometry"}}) {
        SCOPED_TRACE(c.size);
        const std::string path = folder.File("huge.json");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << Spoiled("[60, 1, 120]", std::string("[") + c.size + ", 1, " + c.size + "]");
        // A new world for each case, so nothing left from one size can hide or cause a result in
        // the next.
        World world;
        world.AddSystem<PhysicsWorld>();
        NavigationSystem& nav = world.AddSystem<NavigationSystem>(world);
        // Must be in place before the build, as the messages are logged while it runs.
        LogCapture log;
        // Unlike LoadLevelFile, this hands back no list of errors: it returns null and logs both
        // the reason and the line that the mission cannot start.
        EXPECT_EQ(BuildLevelFile(world, path, nullptr), nullptr);
        EXPECT_TRUE(log.HasErrorContaining(path + ": " + c.field + ": "));
        EXPECT_TRUE(log.HasError(path + ": level not loaded; the mission cannot start"));
        // Searches inactive objects too. A level is built inactive, so a search among active
        // objects alone would miss one that was left behind.
        EXPECT_EQ(world.FindFirst<LevelHandler>(true), nullptr);
        EXPECT_EQ(world.FindFirst<WavesManager>(true), nullptr);
        EXPECT_FALSE(nav.HasNavMesh());
    }
}

}  // namespace
}  // namespace fc::test
