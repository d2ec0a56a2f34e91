// Runs the forward-cover executable as a player or a script runs it and
// checks its exit status and what it prints: the scripted player's win and
// its failure to win, the usage line for bad options, --level files good and
// bad, and screenshots that are and are not written. Each run has its own
// folder for saved progress, level files and pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/scenes/GameplayScene.h"
#include "tests/app/GameProcess.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

using test::RunGame;
using test::RunResult;

// A level of one cover point with one soldier brought by helicopter: short
// to play, and told apart from mission 1 (three cover points) by its end.
constexpr const char* kOnePointLevel = R"({
  "name": "OnePoint",
  "playerStart": { "position": [0, 0, -54], "yaw": 0 },
  "coverPoints": [
    { "position": [0, 0, -31.1], "prorityIndex": 1,
      "leftCover": { "position": [-2.8, 0, -31.1], "isJump": false },
      "rightCover": { "position": [2.8, 0, -31.1], "isJump": false } }
  ],
  "waveManagers": [
    { "wavesEnemy": [1], "spawnPoint": { "position": [0, 0, -6], "yaw": 180 },
      "enemyPositions": [[0, 0, -13.8]] }
  ],
  "targetPoints": [
    { "position": [0, 0, -14], "yaw": 180 }, { "position": [0, 0, 10], "yaw": 180 } ],
  "geometry": {
    "ground": { "position": [0, -0.5, 0], "size": [60, 1, 120] },
    "coverWalls": [ { "position": [0, 0.6, -30], "size": [4, 1.2, 0.6] } ]
  }
})";

// The one-point level with `from` replaced by `to` (which must be there).
std::string OnePointLevelWith(const std::string& from, const std::string& to) {
    std::string text = kOnePointLevel;
    size_t at = text.find(from);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The guard below
    // keeps replace from being called with npos, which would throw std::out_of_range.
    EXPECT_NE(at, std::string::npos) << from;
    // Replaces the first match, so the searched text has to be long enough to be unique:
    // targetPoints is passed with its quotes, the position with its -54.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct LevelFile {
    const char* name;
    std::string text;
};

// The level files every run finds in its folder.
std::vector<LevelFile> LevelFiles() {
    // The first file is valid and the other four are each broken by one change: a position with
    // two numbers, a field name the loader does not know, a number beyond the range of a double
    // (about 1.8e308), and text that ends inside an object. One change per file lets a case check
    // that the message points at that fault.
    return {
        {"one-point.json", kOnePointLevel},
        {"short-position.json",
         OnePointLevelWith("\"position\": [0, 0, -54]", "\"position\": [0, 0]")},
        {"misspelt-field.json", OnePointLevelWith("\"targetPoints\"", "\"targetPonts\"")},
        {"overflowing-number.json",
         OnePointLevelWith("\"position\": [0, 0, -54]", "\"position\": [0, 0, 1e400]")},
        {"not-json.json", "{ \"name\": \"Broken\", "},
    };
}

// One run of the program and what it must do. The rows are positional aggregates: a row may stop
// early and leave later fields at their defaults, but to reach needsOpenGl or firstLine it has to
// spell out those before. A new field belongs at the end, or the existing rows shift.
struct AppCase {
    const char* name;
    // Arguments; "{dir}" stands for the run's folder, "{beyond}" for the
    // number one past the last mission.
    std::vector<std::string> args;
    // In the rows below 0 is a run that did what was asked, 1 a scripted player without a win in
    // time, 2 a refused option or level file and 3 a picture that was not written.
    int status;
    std::vector<std::string> shown;     // texts the output must hold
    // Guards against a right status for the wrong reason: many refused options list kStarted here
    // to show that no mission began.
    std::vector<std::string> notShown;  // texts it must not
    bool needsOpenGl = false;           // the run opens an OpenGL context for a picture
    const char* firstLine = nullptr;    // when set, the output's first line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AppCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const AppCase& c, std::ostream* os) {
    *os << c.name;
}

// The start of the usage line, expected from --help with status 0 and from bad options with status
// 2. A bad level file must not bring it up: the short-position case lists it under notShown.
const std::string kUsage = "usage: forward-cover";
// Names mission 1, so it proves a start or its absence for runs that play the first mission; the
// rows for missions 7, 11 and 20 spell out their own text.
const std::string kStarted = "Mission 1 started";

std::vector<AppCase> AppCases() {
    // Some limit rows sit just past the edge: seed 4294967296 is 2^32, one more than 32 bits hold,
    // and 60000001 frames is one more than 1000000 s at 60 per second. Values such as 2s, 1x and
    // 12ab catch a parser that stops at the first bad character and accepts the rest. The
    // /dev/full rows use the Linux device that refuses writes as if the disk were full.
    return {
        // The scripted player.
        {"CarefulAutoplayWinsMissionOne",
         {"--headless", "--autoplay", "--seed", "3"},
         0,
         {"Scripted player on", "Cover point 3 reached", "Mission complete",
          "Scripted player won"}},
        {"AggressiveAutoplayWinsMissionOne",
         {"--headless", "--mission", "1", "--autoplay", "aggressive", "--seed", "11"},
         0,
         {"aggressive: fires on the move", "Mission complete", "Scripted player won"}},
        {"TouchAutoplayWinsMissionOne",
         {"--headless", "--mission", "1", "--autoplay-touch"},
         0,
         {"touch: pointer events on the HUD only", "Mission complete", "Scripted player won"}},
        {"AutoplayThatCannotWinInTimeExitsOne",
         {"--headless", "--autoplay", "--seconds", "2"},
         1,
         {kStarted, "no mission end within 2.00 s"},
         {"Mission complete"}},
        {"HeadlessRunWithoutAutoplayEndsAtItsTime",
         {"--headless", "--seconds", "0.5"},
         0,
         {"for 30 frames (0.50 s)"}},
        {"HeadlessFramesStandForSixtiethsOfASecond",
         {"--headless", "--frames", "12", "--fps", "30"},
         0,
         {"for 12 frames (0.20 s)"}},
        {"HeadlessRunEndsAtTheShorterOfFramesAndSeconds",
         {"--headless", "--frames", "90", "--seconds", "0.5"},
         0,
         {"for 30 frames (0.50 s)"}},
        {"HelpListsTheExitStatuses",
         {"--help"},
         0,
         {kUsage, "[--autoplay [aggressive] | --autoplay-touch]", "exit status"}},
        // A run into a mission names the level it plays first. A few of the
        // twenty, each mission's environment and the ends of the list (the
        // content tests play all twenty in one process, quicker than a
        // process each).
        {"MissionSevenPlaysItsOwnLevel",
         {"--headless", "--mission", "7", "--autoplay"},
         0,
         {"Mission 7 started", "Cover point 4 reached", "Scripted player won"},
         {"Cover point 5 reached"},
         false,
         "Level: content/levels/mission07.json"},
        {"MissionElevenPlaysItsOwnLevel",
         {"--headless", "--mission", "11", "--autoplay", "aggressive"},
         0,
         {"Mission 11 started", "Cover point 5 reached", "Scripted player won"},
         {"Cover point 6 reached"},
         false,
         "Level: content/levels/mission11.json"},
        {"MissionTwentyPlaysItsOwnLevel",
         {"--headless", "--mission", "20", "--autoplay"},
         0,
         {"Mission 20 started", "Cover point 6 reached", "Scripted player won"},
         {},
         false,
         "Level: content/levels/mission20.json"},
        {"StoredMissionNamesItsLevel",
         {"--headless", "--autoplay", "--seconds", "2"},
         1,
         {kStarted},
         {},
         false,
         "Level: content/levels/mission01.json"},
        {"LevelFileIsNamedAsGiven",
         {"--headless", "--level", "{dir}/one-point.json", "--seconds", "1"},
         0,
         {},
         {},
         false,
         "Level: {dir}/one-point.json"},
        // Bad options: the usage line, status 2, nothing run.
        {"UnknownFlag", {"--headless", "--fly"}, 2, {"unknown option --fly", kUsage}, {kStarted}},
        {"SecondsInfinite",
         {"--headless", "--seconds", "inf"},
         2,
         {"--seconds", kUsage},
         {kStarted}},
        {"SecondsNotANumber",
         {"--headless", "--seconds", "nan"},
         2,
         {"--seconds", kUsage},
         {kStarted}},
        {"SecondsPastTheLimit",
         {"--headless", "--seconds", "4e7"},
         2,
         {"1000000", kUsage},
         {kStarted}},
        {"SecondsOverflowingADouble",
         {"--headless", "--seconds", "1e400"},
         2,
         {kUsage},
         {kStarted}},
        {"SecondsNegative", {"--headless", "--seconds", "-1"}, 2, {kUsage}, {kStarted}},
        {"SecondsTrailingText", {"--headless", "--seconds", "2s"}, 2, {kUsage}, {kStarted}},
        {"SecondsLeadingSpace", {"--headless", "--seconds", " 2"}, 2, {kUsage}, {kStarted}},
        {"SecondsMissing", {"--headless", "--seconds"}, 2, {"--seconds needs a value", kUsage}},
        {"ScreenshotAfterInfinite", {"--headless", "--screenshot-after", "inf"}, 2, {kUsage}},
        {"MissionBeyondTheLast",
         {"--headless", "--mission", "{beyond}"},
         2,
         {"--mission", kUsage},
         {kStarted}},
        {"MissionNinetyNine", {"--headless", "--mission", "99"}, 2, {kUsage}, {kStarted}},
        {"MissionZero", {"--headless", "--mission", "0"}, 2, {kUsage}, {kStarted}},
        {"MissionTrailingText", {"--headless", "--mission", "1x"}, 2, {kUsage}, {kStarted}},
        {"MissionFraction", {"--headless", "--mission", "1.5"}, 2, {kUsage}, {kStarted}},
        {"SeedNegative", {"--headless", "--seed", "-1"}, 2, {"--seed", kUsage}, {kStarted}},
        {"SeedPastThirtyTwoBits", {"--headless", "--seed", "4294967296"}, 2, {kUsage}, {kStarted}},
        {"SeedTrailingText", {"--headless", "--seed", "12ab"}, 2, {kUsage}, {kStarted}},
        {"FpsZero", {"--fps", "0"}, 2, {"--fps takes 30, 60 or 120", kUsage}, {kStarted}},
        {"FpsNotACap", {"--fps", "45"}, 2, {"--fps takes 30, 60 or 120", kUsage}, {kStarted}},
        {"FpsNotANumber", {"--fps", "x"}, 2, {"--fps takes 30, 60 or 120", kUsage}, {kStarted}},
        {"FpsTrailingText", {"--fps", "60hz"}, 2, {"--fps", kUsage}, {kStarted}},
        {"FpsMissing", {"--fps"}, 2, {"--fps needs a value", kUsage}},
        {"FramesNegative", {"--headless", "--frames", "-1"}, 2, {"--frames", kUsage}, {kStarted}},
        {"FramesPastTheLimit",
         {"--headless", "--frames", "60000001"},
         2,
         {"--frames", kUsage},
         {kStarted}},
        {"FramesFraction", {"--headless", "--frames", "1.5"}, 2, {"--frames", kUsage}, {kStarted}},
        {"AutoplayUnknownMode",
         {"--headless", "--autoplay", "sideways"},
         2,
         {"--autoplay takes no word or 'aggressive': sideways", kUsage},
         {kStarted}},
        // Level files.
        {"LevelFileIsPlayedInsteadOfTheMissionsOwn",
         {"--headless", "--autoplay", "--level", "{dir}/one-point.json"},
         0,
         {"Cover point 1 reached", "Mission complete", "Scripted player won"},
         {"Cover point 2 reached"}},
        {"LevelFileWithABadFieldNamesFileAndField",
         {"--headless", "--autoplay", "--level", "{dir}/short-position.json"},
         2,
         {"{dir}/short-position.json", "playerStart.position"},
         {kStarted, kUsage}},
        {"LevelFileWithAnUnknownFieldNamesIt",
         {"--headless", "--level", "{dir}/misspelt-field.json"},
         2,
         {"{dir}/misspelt-field.json", "targetPonts"},
         {kStarted}},
        {"LevelFileWithAnOverflowingNumberNamesFileAndField",
         {"--headless", "--level", "{dir}/overflowing-number.json"},
         2,
         {"{dir}/overflowing-number.json", "playerStart.position"},
         {kStarted}},
        {"LevelFileThatIsNotJson",
         {"--headless", "--level", "{dir}/not-json.json"},
         2,
         {"{dir}/not-json.json"},
         {kStarted}},
        {"LevelFileMissing",
         {"--headless", "--level", "{dir}/no-such-level.json"},
         2,
         {"{dir}/no-such-level.json"},
         {kStarted}},
        // Screenshots.
        {"ScreenshotWritesAPng",
         {"--headless", "--seconds", "0.05", "--screenshot", "{dir}/shot.png"},
         0,
         {"Screenshot written to {dir}/shot.png"},
         {},
         true},
        {"ScreenshotOnAFullDiskFails",
         {"--headless", "--seconds", "0.05", "--screenshot", "/dev/full"},
         3,
         {"Screenshot /dev/full could not be written"},
         {"Screenshot written"},
         true},
        {"ScreenshotInAMissingFolderFails",
         {"--headless", "--seconds", "0.05", "--screenshot", "{dir}/no-such-folder/shot.png"},
         3,
         {"could not be written"},
         {"Screenshot written"},
         true},
        {"ScreenshotOntoAFolderFails",
         {"--headless", "--seconds", "0.05", "--screenshot", "{dir}"},
         3,
         {"could not be written"},
         {"Screenshot written"},
         true},
        {"ScreenshotAfterTheRunEndsIsNotTaken",
         {"--headless", "--seconds", "0.05", "--screenshot", "{dir}/late.png", "--screenshot-after",
          "5"},
         3,
         {"not taken"},
         {"Screenshot written"},
         true},
        {"ScreenshotFailsAWonMission",
         {"--headless", "--autoplay", "--level", "{dir}/one-point.json", "--screenshot",
          "/dev/full", "--screenshot-after", "1"},
         3,
         {"Scripted player won", "could not be written"},
         {},
         true},
    };
}

// The table is built before a run has its folder, so rows hold placeholders that are filled in
// here. The text is taken by value and edited in place.
std::string Expand(std::string text, const std::string& dir) {
    // Computed from the content list, so the case keeps testing the first invalid number when
    // missions are added: 20 files give 21.
    const std::string beyond = std::to_string(MissionLevelFiles().size() + 1);
    // The first pair is spelled out because the loop needs a list with one element type; bare
    // braced pairs would give it none to deduce.
    for (auto [key, value] :
         {std::pair<std::string, std::string>{"{dir}", dir}, {"{beyond}", beyond}}) {
        // The search goes on behind the inserted value, so a value that itself held the key could
        // not loop forever. With dir /tmp/a, {dir}/shot.png becomes /tmp/a/shot.png and the next
        // search starts at index 6.
        for (size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + value.size())) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

// A PNG file begins with these eight fixed bytes, so this tells a picture from an empty or foreign
// file without decoding it.
bool FileStartsWithPngSignature(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    // A missing or shorter file leaves gcount below 8 and gives false.
    return in.gcount() == 8 && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
}

class AppRunTest : public ::testing::TestWithParam<AppCase> {};

// Fills a fresh folder with the level files, runs the program once and compares status and output.
// The checks are EXPECTs carrying the whole output, so the remaining ones still run after a
// failure.
TEST_P(AppRunTest, ExitStatusAndOutput) {
    const AppCase& c = GetParam();
    test::TempFolder folder;
    const std::string dir = folder.Path().string();
    // The temporary stream is closed at the end of its statement, so the files are complete before
    // the game starts.
    for (const LevelFile& level : LevelFiles())
        std::ofstream(folder.File(level.name)) << level.text;
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(Expand(a, dir));

    RunResult run = RunGame(args, c.needsOpenGl, folder);
    // Comes before the status check, because a run that could not get a context cannot deliver the
    // picture the case expects.
    if (c.needsOpenGl && (run.output.find("No window (") != std::string::npos ||
                          run.output.find("No OpenGL renderer (") != std::string::npos)) {
        FC_NO_OPENGL("no offscreen OpenGL context for the screenshot:\n" << run.output);
    }
    EXPECT_EQ(run.status, c.status) << run.output;
    for (const std::string& text : c.shown) {
        EXPECT_NE(run.output.find(Expand(text, dir)), std::string::npos)
            << "missing \"" << Expand(text, dir) << "\" in:\n"
            << run.output;
    }
    if (c.firstLine != nullptr) {
        // Without a newline find returns npos and substr takes the whole output, so empty output
        // fails here as a mismatch rather than an exception.
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), Expand(c.firstLine, dir))
            << run.output;
    }
    for (const std::string& text : c.notShown) {
        EXPECT_EQ(run.output.find(Expand(text, dir)), std::string::npos)
            << "unexpected \"" << Expand(text, dir) << "\" in:\n"
            << run.output;
    }
    // Of the rows that need OpenGL one expects 0, and it writes shot.png; a further successful
    // picture row has to use that file name too.
    if (c.status == 0 && c.needsOpenGl) {
        EXPECT_TRUE(FileStartsWithPngSignature(folder.File("shot.png"))) << run.output;
    }
}

// The case name becomes the test's name, so GoogleTest needs it unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Runs, AppRunTest, ::testing::ValuesIn(AppCases()),
                         [](const auto& run) { return std::string(run.param.name); });

// Every mission of the content, played to its end by the careful scripted
// player as a player's script would start it: exit 0, and the first line
// names the level played.
class AppMissionTest : public ::testing::TestWithParam<int> {};

TEST_P(AppMissionTest, AutoplayWinsAndNamesItsLevel) {
    const int mission = GetParam();
    test::TempFolder folder;
    RunResult run =
        RunGame({"--headless", "--mission", std::to_string(mission), "--autoplay"}, false, folder);
    EXPECT_EQ(run.status, 0) << run.output;
    char level[64];
    // %02d pads to two digits: mission 7 gives mission07.json, 20 gives mission20.json. The 36
    // characters and the terminator fit the 64 bytes.
    std::snprintf(level, sizeof level, "Level: content/levels/mission%02d.json", mission);
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), level) << run.output;
    EXPECT_NE(run.output.find("Scripted player won"), std::string::npos) << run.output;
}

// Range leaves out its end, hence the + 1: twenty level files give 1 to 20. The bound follows the
// content list, so an added mission is played without a change here.
INSTANTIATE_TEST_SUITE_P(EveryMission, AppMissionTest,
                         ::testing::Range(1, static_cast<int>(MissionLevelFiles().size()) + 1),
                         [](const auto& run) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Mission%02d", run.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace fc
