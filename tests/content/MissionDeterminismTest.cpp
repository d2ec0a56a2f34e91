// The game as shipped is deterministic across processes: mission 1 played
// to its end by the careful scripted player, headless, in two copies of the
// executable started with the same seed, ends in the same state hash (every
// object's transform, every soldier's health and state, the aircraft, the
// player, the weapons, the wave counters and the random generator); a run
// with another seed ends elsewhere.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

// The last line of a run, which must be its state hash.
std::string HashLine(const test::RunResult& run) {
    std::string text = run.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t nl = text.rfind('\n');
    const std::string last = nl == std::string::npos ? text : text.substr(nl + 1);
    EXPECT_EQ(last.rfind("State hash: ", 0), 0u) << "the run's last line:\n" << run.output;
    return last;
}

// Mission 1 to its end with `seed`, in a process of its own.
test::RunResult PlayMissionOne(const std::string& seed) {
    test::TempFolder folder;
    return test::RunGame({"--headless", "--mission", "1", "--autoplay", "--seed", seed}, false,
                         folder);
}

TEST(MissionDeterminismTest, SameSeedSameEndAcrossProcessesOtherSeedAnotherEnd) {
    // The three runs at once: each is a whole mission.
    auto first = std::async(std::launch::async, PlayMissionOne, "1234");
    auto second = std::async(std::launch::async, PlayMissionOne, "1234");
    auto other = std::async(std::launch::async, PlayMissionOne, "4321");
    const test::RunResult a = first.get();
    const test::RunResult b = second.get();
    const test::RunResult c = other.get();
    for (const test::RunResult* run : {&a, &b, &c}) {
        EXPECT_EQ(run->status, 0) << "the scripted player wins mission 1:\n" << run->output;
        EXPECT_NE(run->output.find("Helicopter dropped"), std::string::npos)
            << "the aircraft took part:\n"
            << run->output;
    }
    EXPECT_EQ(HashLine(a), HashLine(b));
    EXPECT_NE(HashLine(a), HashLine(c)) << "the seed reaches the game";
}

}  // namespace
}  // namespace fc
