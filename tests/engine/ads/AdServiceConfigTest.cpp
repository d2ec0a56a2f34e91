// The ad service's configuration file as hostile input: every fault is one
// line naming the file and the field, and leaves the configuration as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdServiceConfig.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Writes small JSON texts to a real file and reads each back through LoadAdServiceConfig, checking
// the result, the error list and the configuration passed in. GoogleTest builds a new fixture for
// each test, so each has a TempFolder member of its own, and Write returns the path that the
// loader and the message checks share. The tests cover a full and an empty object, a table of
// faulty texts, and a path that was never written.
class AdServiceConfigTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& text) {
        const std::string path = folder.File("ads.json");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is returned. Opening truncates, so a later
        // call replaces the earlier text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TempFolder folder;
};

TEST_F(AdServiceConfigTest, ReadsEveryKeyAndKeepsTheOnesLeftOut) {
    AdServiceConfig c;
    c.gameId = "built-in";
    // The JSON below has no rewardedLength, so this 20 must survive the load.
    c.settings.rewardedLength = 20.0f;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        LoadAdServiceConfig(Write(R"({"gameId": "4518226", "testMode": false, "testPanel": true,
        "fillRate": 0.25, "loadDelay": 0, "initializationDelay": 60, "showFailureRate": 1,
        "interstitialCloseDelay": 1.5, "rewardedSkipAfter": 2, "seed": 4294967295})"),
                            c, errors))
        << errors.front();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(c.gameId, "4518226");
    EXPECT_FALSE(c.testMode);
    EXPECT_TRUE(c.testPanel);
    EXPECT_FLOAT_EQ(c.settings.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(c.settings.loadDelay, 0.0f);
    EXPECT_FLOAT_EQ(c.settings.initializationDelay, 60.0f);
    EXPECT_FLOAT_EQ(c.settings.showFailureRate, 1.0f);
    EXPECT_FLOAT_EQ(c.settings.interstitialCloseDelay, 1.5f);
    EXPECT_FLOAT_EQ(c.settings.rewardedLength, 20.0f) << "left out: kept";
    EXPECT_FLOAT_EQ(c.settings.rewardedSkipAfter, 2.0f);
    EXPECT_EQ(c.settings.seed, 4294967295u);

    AdServiceConfig empty;
    ASSERT_TRUE(LoadAdServiceConfig(Write("{}"), empty, errors));
    EXPECT_TRUE(empty.testMode) << "test mode is on unless the file turns it off";
    EXPECT_FALSE(empty.testPanel) << "the test panel is off unless the file turns it on";
}

struct BadCase {
    const char* name;
    // Owns its characters, because the LongGameId text is joined at run time.
    std::string text;
    std::string field;  // named in the line; empty: the file alone
};

TEST_F(AdServiceConfigTest, EveryFaultIsOneLineNamingFileAndField) {
    const std::string longId(AdServiceConfig::kMaxGameIdLength + 1, 'a');
    // Some cases sit just past a limit: seed 4294967296 is one above the largest 32-bit value,
    // which the test above accepts. 1e400 overflows a double, so no field is expected in the line,
    // while 1e300 fits a double but not a float, so loadDelay is.
    const BadCase cases[] = {
        {"NotAnObject", "[1, 2]", ""},
        {"Malformed", R"({"fillRate": )", ""},
        {"KeyTwice", R"({"fillRate": 1, "fillRate": 0})", "fillRate"},
        {"NumberBeyondDouble", R"({"loadDelay": 1e400})", ""},
        {"BeyondFloat", R"({"loadDelay": 1e300})", "loadDelay"},
        {"FillAboveOne", R"({"fillRate": 1.5})", "fillRate"},
        {"NegativeDelay", R"({"loadDelay": -0.1})", "loadDelay"},
        {"ZeroLength", R"({"rewardedLength": 0})", "rewardedLength"},
        {"NumberAsText", R"({"fillRate": "1"})", "fillRate"},
        {"TestModeAsNumber", R"({"testMode": 1})", "testMode"},
        {"TestPanelAsText", R"({"testPanel": "yes"})", "testPanel"},
        {"EmptyGameId", R"({"gameId": ""})", "gameId"},
        {"LongGameId", R"({"gameId": ")" + longId + R"("})", "gameId"},
        {"ControlInGameId", R"({"gameId": "ab\ncd"})", "gameId"},
        {"GameIdAsNumber", R"({"gameId": 4518226})", "gameId"},
        {"NegativeSeed", R"({"seed": -1})", "seed"},
        {"SeedBeyond32Bits", R"({"seed": 4294967296})", "seed"},
        {"FractionalSeed", R"({"seed": 1.5})", "seed"},
        {"UnknownKey", R"({"fillrate": 1})", "fillrate"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.text);
        AdServiceConfig config;
        config.gameId = "kept";
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadAdServiceConfig(path, config, errors));
        // Must stop the test on a mismatch, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind(path + ": ", 0), 0u) << errors[0];
        if (!c.field.empty()) {
            // The colons on both sides make the whole field name match, not part of a longer word.
            EXPECT_NE(errors[0].find(": " + c.field + ": "), std::string::npos) << errors[0];
        }
        EXPECT_EQ(config.gameId, "kept");
        EXPECT_EQ(config.settings.fillRate, AdServiceSettings{}.fillRate);
        EXPECT_EQ(config.settings.loadDelay, AdServiceSettings{}.loadDelay);
    }
}

TEST_F(AdServiceConfigTest, MissingFileIsOneLine) {
    AdServiceConfig config;
    std::vector<std::string> errors;
    const std::string path = folder.File("none.json");
    EXPECT_FALSE(LoadAdServiceConfig(path, config, errors));
    ASSERT_EQ(errors.size(), 1u);
    // Looser than the table's check: the path may stand anywhere in the line.
    EXPECT_NE(errors[0].find(path), std::string::npos);
}

}  // namespace
}  // namespace fc::test
