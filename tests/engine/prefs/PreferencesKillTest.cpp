// The preferences store under a process killed (SIGKILL) at random moments
// of a write storm: after every kill the store opens on its file without an
// error line, nothing is set aside as damaged, and every write that had
// returned is there. The kills are seeded, so a failing run repeats.
//
// The writer is a forked child that reports each write on a pipe once the
// write has returned and before the next one starts. A kill may land between
// a write's return and its report, so the one write under way may or may not
// be there; every reported one must be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

namespace fs = std::filesystem;

// Keys the storm writes in turn; even ones hold ints, odd ones floats.
constexpr uint32_t kKeys = 24;
// A report that means the child's write failed (or its store came up in memory).
constexpr uint32_t kFailed = 0xFFFFFFFFu;
// A kill lands this long after the child starts at most [microseconds]:
// most fall into the storm; every fourth is aimed at the child's first few
// milliseconds, where it opens the store (creates it, recovers the journal a
// killed writer left) and makes its first writes.
constexpr int kMaxKillDelayUs = 40000;
constexpr int kEarlyKillDelayUs = 3000;

std::string KeyOf(uint32_t seq) {
    return "Storm" + std::to_string(seq % kKeys);
}
bool IsFloatKey(uint32_t seq) {
    return seq % kKeys % 2 == 1;
}

// Writes seq, seq + 1, ... (each under KeyOf(seq), with seq as its value)
// until killed, reporting each on `out` once it returned without an error.
[[noreturn]] void Storm(const std::string& folder, uint32_t first, int out) {
    ::alarm(60);  // never outlives a stuck test
    Log::SetEcho(false);
    auto store = PreferencesStore::OpenFolder(folder);
    if (store->FilePath().empty()) {
        (void)::write(out, &kFailed, sizeof kFailed);
        _exit(2);
    }
    for (uint32_t seq = first;; ++seq) {
        LogCapture log;
        if (IsFloatKey(seq)) {
            store->WriteFloat(KeyOf(seq), static_cast<float>(seq));
        } else {
            store->WriteInt(KeyOf(seq), static_cast<int>(seq));
        }
        const uint32_t report = log.Entries().empty() ? seq : kFailed;
        if (::write(out, &report, sizeof report) != sizeof report || report == kFailed) _exit(3);
    }
}

class PreferencesKillTest : public ::testing::Test {
  protected:
    PreferencesKillTest() { Log::SetEcho(false); }

    // Runs `kills` rounds of start, storm and kill, checking the store after each.
    void KillRepeatedly(int kills, uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> delay(0, kMaxKillDelayUs);
        std::uniform_int_distribution<int> early(0, kEarlyKillDelayUs);
        for (int round = 0; round < kills; ++round) {
            SCOPED_TRACE("kill " + std::to_string(round + 1));
            const std::vector<uint32_t> reports =
                StormAndKill(round % 4 == 3 ? early(random) : delay(random));
            if (reports.empty()) ++killedBeforeAWrite_;
            writes_ += reports.size();
            ExpectEveryReturnedWrite(reports);
            if (HasFailure()) return;
        }
        std::cout << "[   NOTE   ] " << kills << " kills, " << writes_ << " returned writes, "
                  << killedBeforeAWrite_ << " kills before the first write of their run\n";
    }

  private:
    // One child writing from next_ on, killed `delayUs` after it started;
    // the writes it reported.
    std::vector<uint32_t> StormAndKill(int delayUs) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            Storm(folder_.Path().string(), next_, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended before its kill (status " << status << ")";
        std::vector<uint32_t> reports;
        uint32_t seq = 0;
        while (::read(pipeEnds[0], &seq, sizeof seq) == sizeof seq) reports.push_back(seq);
        ::close(pipeEnds[0]);
        return reports;
    }

    void ExpectEveryReturnedWrite(const std::vector<uint32_t>& reports) {
        for (size_t i = 0; i < reports.size(); ++i) {
            ASSERT_NE(reports[i], kFailed) << "a write of the storm failed";
            ASSERT_EQ(reports[i], next_ + i) << "reports come in order";
            known_[reports[i] % kKeys] = reports[i];
        }
        const uint32_t underWay = next_ + static_cast<uint32_t>(reports.size());
        LogCapture log;
        auto store = PreferencesStore::OpenFolder(folder_.Path().string());
        for (const LogEntry& e : log.Entries()) ADD_FAILURE() << "logged: " << e.text;
        ASSERT_FALSE(store->FilePath().empty()) << "the store came up in memory";
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
                << "set aside: " << entry.path();
        }
        for (uint32_t k = 0; k < kKeys; ++k) {
            SCOPED_TRACE(KeyOf(k));
            const auto found = known_.find(k);
            const bool mayHaveUnderWay = underWay % kKeys == k;
            if (!store->HasKey(KeyOf(k))) {
                EXPECT_TRUE(found == known_.end())
                    << "lost; its last returned write was " << found->second;
                continue;
            }
            const long long stored = IsFloatKey(k) ? std::llround(store->ReadFloat(KeyOf(k), -1.0f))
                                                   : store->ReadInt(KeyOf(k), -1);
            const long long returned = found != known_.end() ? found->second : -1;
            EXPECT_TRUE(stored == returned || (mayHaveUnderWay && stored == underWay))
                << "holds " << stored << ", the last returned write was " << returned;
            if (mayHaveUnderWay && stored == underWay) known_[k] = underWay;
        }
        // The write under way is settled by this open: the next run starts past it.
        next_ = underWay + 1;
    }

    TempFolder folder_;
    std::map<uint32_t, uint32_t> known_;  // key number -> value of its last returned write
    uint32_t next_ = 1;
    size_t writes_ = 0;
    int killedBeforeAWrite_ = 0;
};

TEST_F(PreferencesKillTest, FiftyKillsDuringAWriteStormLoseNoReturnedWrite) {
    KillRepeatedly(50, 20261225u);
}

// The long run of `make soak`.
TEST_F(PreferencesKillTest, SoakThousandKillsDuringAWriteStormLoseNoReturnedWrite) {
    KillRepeatedly(1000, 7919u);
}

}  // namespace
}  // namespace fc::test
