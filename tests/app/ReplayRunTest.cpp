// Runs the forward-cover executable with --record and --replay: the
// committed recording of mission 1 replays to its committed state hash, a
// run recorded here replays to the hash the recorded run ended with (and
// not without its events), and every kind of damaged recording is refused
// with one line naming the file and the field, and exit status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

using test::RunGame;
using test::RunResult;

// The spelling counts down to the trailing space: IsHashLine demands it on the game's last line,
// and the committed test puts it before the bare digits of mission01.hash to build the line it
// expects.
const std::string kHashPrefix = "State hash: ";

// The output's last line (without its newline); empty when there is none.
std::string LastLine(const std::string& output) {
    // Trailing newlines go first, otherwise the last one would count as the line break and the
    // result would be empty. "a\nb\n" becomes "a\nb" and gives "b". Only '\n' is dropped, so a
    // '\r' would stay in the line.
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t nl = text.rfind('\n');
    // Text without a line break is itself the last line.
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

// Reads the bytes unchanged. A file that cannot be opened gives empty text and no error, so
// callers check the content before they rely on it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A state hash line: the prefix and 16 lower-case hex digits.
bool IsHashLine(const std::string& line) {
    // rfind from position 0 can match only at the start, so this is a starts-with test. The prefix
    // has 12 characters, so a hash line is exactly 28 long.
    if (line.rfind(kHashPrefix, 0) != 0 || line.size() != kHashPrefix.size() + 16) return false;
    // The search starts behind the prefix, whose own letters would fail it. Upper-case digits are
    // refused as well.
    return line.find_first_not_of("0123456789abcdef", kHashPrefix.size()) == std::string::npos;
}

TEST(CommittedReplayTest, MissionOneRecordingReplaysToItsCommittedHash) {
    const std::string recording = FC_SOURCE_DIR "/tests/replay/mission01.rec";
    std::string hash = ReadText(FC_SOURCE_DIR "/tests/replay/mission01.hash");
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
    // The digits are checked before the game is started, so a missing or damaged hash file is
    // reported as such and not as a changed replay.
    ASSERT_EQ(hash.size(), 16u) << "tests/replay/mission01.hash holds 16 hex digits";

    test::TempFolder folder;
    // No screenshot is asked for, so nothing is drawn with OpenGL and GameEnvironment leaves the
    // leak check on.
    RunResult run = RunGame({"--headless", "--replay", recording}, false, folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Mission complete"), std::string::npos)
        << "the recording wins mission 1:\n"
        << run.output;
    EXPECT_EQ(LastLine(run.output), kHashPrefix + hash)
        << "The replay of tests/replay/mission01.rec no longer ends where it did. If gameplay "
           "changed on purpose, record it again from the source folder (see "
           "tests/replay/README.md):\n"
           "  forward-cover --headless --autoplay-touch --seed 5489 --record "
           "tests/replay/mission01.rec | tail -1 | cut -d' ' -f3 > tests/replay/mission01.hash\n"
        << run.output;
}

// All three runs share one folder, and so the same --prefs-dir: the replay has to reach the
// recorded hash whatever the earlier run stored there. RunGame truncates its output file each
// time, so each result holds the text of its own run only.
TEST(RecordReplayTest, ARecordedRunReplaysToItsOwnHashAndNotWithoutItsEvents) {
    test::TempFolder folder;
    const std::string recording = folder.File("run.rec");
    // Mission 1 with another seed than the committed recording's, to its
    // end: the touch player aims, fires, reloads and wins.
    RunResult recorded = RunGame(
        {"--headless", "--autoplay-touch", "--seed", "9", "--record", recording}, false, folder);
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const std::string hash = LastLine(recorded.output);
    // Without this, two runs that both ended in the same other line would pass the comparison of
    // last lines below.
    ASSERT_TRUE(IsHashLine(hash)) << recorded.output;
    const std::string text = ReadText(recording);
    ASSERT_NE(text.find("\npointer 101 move "), std::string::npos) << "the aim finger dragged";
    const size_t frames = text.find("\nframes ");
    ASSERT_NE(frames, std::string::npos);
    // Cuts out the number after "\nframes ", which is 8 characters long. With that text at 40 and
    // the count "3", the digit is at 48 and the next line break at 49, so the length is 49 - 40 -
    // 8 = 1. The search starts at frames + 1 to pass over the line break that was matched.
    const std::string count = text.substr(frames + 8, text.find('\n', frames + 1) - frames - 8);

    RunResult replayed = RunGame({"--headless", "--replay", recording}, false, folder);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("Replayed " + count + " recorded frames"), std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find("Mission complete"), std::string::npos) << replayed.output;
    EXPECT_EQ(LastLine(replayed.output), hash) << replayed.output;

    // The same frames without a single pointer event: the events were what
    // the replay played.
    std::istringstream lines(text);
    std::ofstream quiet(folder.File("quiet.rec"), std::ios::binary);
    for (std::string line; std::getline(lines, line);) {
        // Only whole pointer lines are left out. The header and the frame lines stay, so the frame
        // and pass counts in the header still hold and the file is still accepted.
        if (line.rfind("pointer ", 0) != 0) quiet << line << '\n';
    }
    // Closing writes out what is still buffered; the game would otherwise read a file cut short.
    quiet.close();
    RunResult unplayed =
        RunGame({"--headless", "--replay", folder.File("quiet.rec")}, false, folder);
    // The run must succeed and end in a real hash, or the inequality below would also hold for a
    // refused recording.
    EXPECT_EQ(unplayed.status, 0) << unplayed.output;
    EXPECT_TRUE(IsHashLine(LastLine(unplayed.output))) << unplayed.output;
    EXPECT_NE(LastLine(unplayed.output), hash);
}

// A small good recording: one tap, then three frames.
const std::string kGood =
    "forward-cover input recording 1\n"
    "seed 5\n"
    "mission 1\n"
    "level\n"
    "window 1280 720\n"
    "frames 3\n"
    "passes 2\n"
    "pointer 103 down 10 20\n"
    "frame 0.016666668 1\n"
    "frame 0.016666668 2\n"
    "end\n";

// kGood with the first `from` replaced by `to`.
std::string GoodWith(const std::string& from, const std::string& to) {
    std::string text = kGood;
    const size_t at = text.find(from);
    // A text that is not found is reported here and the recording comes back unchanged; replace at
    // npos would throw instead.
    if (at == std::string::npos) ADD_FAILURE() << "no '" << from << "' in the good recording";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string ManyEventsInOnePass() {
    std::string events;
    // One more than the 65536 events a pass may hold. They take the place of the pointer line,
    // before the first frame line, so they all fall into the first pass.
    for (int i = 0; i < 65537; ++i) events += "focuslost\n";
    return GoodWith("pointer 103 down 10 20\n", events);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct BadRecording {
    const char* name;
    std::string text;
    std::string fault;  // what the line says after the file's name
};

std::vector<BadRecording> BadRecordings() {
    return {
        {"Empty", "", "line 1: magic: not a forward-cover input recording"},
        {"NotARecording", "{\"frames\": []}\n", "line 1: magic:"},
        {"MagicRunOn", GoodWith("recording 1", "recordings 1"), "line 1: magic:"},
        {"NewerVersion", GoodWith("recording 1", "recording 2"),
         "line 1: version: 2 is not the version read here (1)"},
        {"VersionNotANumber", GoodWith("recording 1", "recording one"), "line 1: version:"},
        {"SeedTooLarge", GoodWith("seed 5", "seed 4294967296"), "line 2: seed:"},
        {"SeedNegative", GoodWith("seed 5", "seed -1"), "line 2: seed:"},
        {"MissionZero", GoodWith("mission 1", "mission 0"), "line 3: mission:"},
        {"MissionBeyondTheGame", GoodWith("mission 1", "mission 999"),
         "mission: 999 is outside 1..20"},
        {"LevelLineMissing", GoodWith("level\n", ""), "line 4: level: expected here"},
        {"WindowTooLarge", GoodWith("window 1280 720", "window 1280 1e9"), "line 5: window:"},
        {"AbsurdFrameCount", GoodWith("frames 3", "frames 99999999999999"), "line 6: frames:"},
        {"PassCountOverflows", GoodWith("passes 2", "passes 18446744073709551616"),
         "line 7: passes:"},
        {"CutInTheHeader", kGood.substr(0, kGood.find("window")), "window: missing"},
        {"CutBeforeTheEnd", kGood.substr(0, kGood.find("end")), "end: missing"},
        {"CutInAnEvent", kGood.substr(0, kGood.find(" 20\n")), "pointer: takes 4 values"},
        {"FewerFramesThanSaid", GoodWith("frames 3", "frames 4"), "frames: 3 frames, 4 said"},
        {"MorePassesThanSaid", GoodWith("passes 2", "passes 1"), "passes: more than the 1 said"},
        {"UnknownEventKind", GoodWith("pointer 103 down", "teleport 103 down"),
         "line 8: event: unknown kind 'teleport'"},
        {"PointerNotANumber", GoodWith("down 10 20", "down nan 20"), "line 8: pointer x:"},
        {"PointerFarOff", GoodWith("down 10 20", "down 10 1e30"), "line 8: pointer y:"},
        {"PointerPhaseUnknown", GoodWith("down 10 20", "sideways 10 20"), "line 8: pointer phase:"},
        {"PointerIdTooLarge", GoodWith("pointer 103", "pointer 99999999999999999999"),
         "line 8: pointer id:"},
        {"KeyNameTooLong", GoodWith("pointer 103 down 10 20", "key down " + std::string(65, 'x')),
         "line 8: key name:"},
        {"KeyNameUnprintable", GoodWith("pointer 103 down 10 20", "key down \x01"),
         "line 8: key name:"},
        {"PadAxisBeyondOne", GoodWith("pointer 103 down 10 20", "padaxis 0 1.5 leftx"),
         "line 8: pad axis value:"},
        {"NegativeFrameTime", GoodWith("frame 0.016666668 1", "frame -1 1"),
         "line 9: frame seconds:"},
        {"ZeroRepeat", GoodWith("frame 0.016666668 2", "frame 0.016666668 0"),
         "line 10: frame repeat:"},
        {"RepeatedPassWithEvents", GoodWith("frame 0.016666668 1", "frame 0.016666668 3"),
         "line 9: frame repeat: a pass with events runs once"},
        {"TooManyEventsInOnePass", ManyEventsInOnePass(), "event: more than 65536 in a pass"},
        {"TextAfterTheEnd", kGood + "frame 1 1\n", "line 12: end: text after the end"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecording. Failures then show the case's name instead of a dump of the object.
void PrintTo(const BadRecording& c, std::ostream* os) {
    *os << c.name;
}

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, RefusedWithOneLineAndStatus2) {
    const BadRecording& c = GetParam();
    test::TempFolder folder;
    const std::string path = folder.File("bad.rec");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game opens it.
    std::ofstream(path, std::ios::binary) << c.text;
    RunResult run = RunGame({"--headless", "--replay", path}, false, folder);
    EXPECT_EQ(run.status, 2) << run.output;
    const std::string start = "forward-cover: " + path + ": ";
    EXPECT_EQ(run.output.rfind(start, 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.fault), std::string::npos) << "missing \"" << c.fault << "\" in:\n"
                                                           << run.output;
    // The first line break must be the last character. Empty output would pass here, since npos
    // equals size() - 1 when the size is 0; the check of the start above catches that case.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
}

// The last argument names each test after its row, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Files, BadRecordingTest, ::testing::ValuesIn(BadRecordings()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(BadRecordingTest, MissingFileAndMissingLevelAreRefusedWithStatus2) {
    test::TempFolder folder;
    // This file is never written, so opening it must fail.
    RunResult missing = RunGame({"--headless", "--replay", folder.File("none.rec")}, false, folder);
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_EQ(missing.output.rfind("forward-cover: " + folder.File("none.rec") + ": ", 0), 0u)
        << missing.output;
    EXPECT_EQ(missing.output.find('\n'), missing.output.size() - 1) << missing.output;

    const std::string path = folder.File("level.rec");
    // The recording is well formed apart from naming a level file that does not exist, so the
    // message has to name that level file.
    std::ofstream(path, std::ios::binary)
        << GoodWith("level\n", "level " + folder.File("gone.json") + "\n");
    RunResult noLevel = RunGame({"--headless", "--replay", path}, false, folder);
    EXPECT_EQ(noLevel.status, 2) << noLevel.output;
    EXPECT_NE(noLevel.output.find(folder.File("gone.json")), std::string::npos) << noLevel.output;
}

// Options a replay or a recording cannot go with: the usage line, status 2.
TEST(RecordReplayOptionsTest, ConflictingOptionsAreRefused) {
    // The part shared by every --replay conflict; each row adds the option that clashes.
    const std::string kReplayNot = "--replay plays the recording's own run: not with ";
    struct Conflict {
        std::vector<std::string> args;
        std::string line;
    };
    // Neither x.rec nor y.rec is created. The expected lines speak of the options, so the refusal
    // must come before any complaint about a missing file.
    const std::vector<Conflict> conflicts = {
        {{"--replay", "x.rec", "--seed", "3"}, kReplayNot + "--seed"},
        {{"--replay", "x.rec", "--mission", "2"}, kReplayNot + "--mission"},
        {{"--replay", "x.rec", "--autoplay-touch"}, kReplayNot + "--autoplay-touch"},
        {{"--replay", "x.rec", "--record", "y.rec"}, kReplayNot + "--record"},
        {{"--replay", "x.rec", "--frames", "10"}, kReplayNot + "--frames"},
        {{"--record", "y.rec", "--autoplay"}, "--record records input events: not with --autoplay"},
        {{"--record", "y.rec", "--demo"}, "--record records a game: not with --demo"},
        {{"--record"}, "--record needs a value"},
    };
    for (const Conflict& c : conflicts) {
        SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
        test::TempFolder folder;
        // --headless goes in front so that the lone "--record" stays the last argument and really
        // has no value after it.
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = RunGame(args, false, folder);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.rfind("forward-cover: " + c.line, 0), 0u) << run.output;
        EXPECT_NE(run.output.find("usage: forward-cover"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace fc
