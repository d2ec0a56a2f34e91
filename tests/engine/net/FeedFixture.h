#pragma once
// A World with one more-games feed reader, a local HTTP server for its feed
// and pictures, and a pump that steps frames until every download has ended.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/menu/ReadData.h"
#include "tests/engine/net/PictureBytes.h"
#include "tests/support/LocalHttpServer.h"

namespace fc::test {

struct FeedGame {
    std::string icon;
    std::string screenshot;  // empty: the element is left out
    std::string link;
};

// A feed document listing `games` at MoreGames/Android/Game.
inline std::string FeedXml(const std::vector<FeedGame>& games) {
    std::string xml = "<?xml version=\"1.0\"?>\n<MoreGames><Android>\n";
    for (const FeedGame& g : games) {
        xml += "<Game><GameIcon>" + g.icon + "</GameIcon>";
        if (!g.screenshot.empty()) xml += "<GameScreenshot>" + g.screenshot + "</GameScreenshot>";
        xml += "<PlayStoreLink>" + g.link + "</PlayStoreLink></Game>\n";
    }
    return xml + "</Android></MoreGames>\n";
}

inline std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class FeedFixture : public ::testing::Test {
  protected:
    FeedFixture() { Log::SetEcho(false); }

    // A reader of `address` with a short timeout, so the slow cases end quickly.
    ReadData& AddReader(const std::string& address) {
        ReadData& r = world.CreateObject("MoreGamesFeed").AddComponent<ReadData>();
        r.feedAddress = address;
        r.requestTimeoutSeconds = 0.5f;
        return r;
    }

    // Steps frames until the reader is done; a test failure (not a hang) past 30 s.
    void RunUntilFinished(const ReadData& reader) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        driver.StepFrames(1);
        while (!reader.Finished()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the feed reader did not finish";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.StepFrames(1);
        }
    }

    size_t ErrorCount() const {
        size_t n = 0;
        for (const LogEntry& e : log.Entries()) n += e.isError ? 1 : 0;
        return n;
    }

    LogCapture log;
    LocalHttpServer server;
    World world;
    HeadlessDriver driver{world};
};

}  // namespace fc::test
