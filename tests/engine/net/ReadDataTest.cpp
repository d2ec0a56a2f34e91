/*
 * Runs ReadData against a local HTTP server or files in a temporary folder, and checks what it
 * read and what it logged. A test sets up the answers, adds a reader, steps frames until the
 * reader has finished, then looks at its parallel arrays, its pictures and the error lines. World
 * and log outlive a round of the looping tests, so each round there clears the log and destroys
 * its reader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/NetAddress.h"
#include "engine/render/DrawList2D.h"
#include "game/menu/ReadData.h"
#include "tests/engine/net/FeedFixture.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

using test::FeedGame;
using test::HttpAnswer;

// Returns the bytes of a PNG file, not pixels. The height is fixed at 2, so the width alone tells
// one picture from another.
std::string Picture(int width) {
    return test::AsText(test::PngOf(test::GradientPicture(width, 2)));
}

class ReadDataTest : public test::FeedFixture {
  protected:
    // Three games whose pictures are /p0.png, /p1.png and /p2.png, 1, 2 and 3 pixels wide.
    void ServeThreeGames() {
        for (int i = 0; i < 3; ++i)
            server.Serve("/p" + std::to_string(i) + ".png", {200, Picture(i + 1), "image/png"});
        server.Serve("/feed.xml", {200, test::FeedXml(ThreeGames()), "text/xml"});
    }
    // The picture names are relative and resolve beside the feed, so p0.png is asked for as
    // /p0.png. No route serves the icon names, yet the first test expects no error line: icons are
    // listed without being fetched.
    static std::vector<FeedGame> ThreeGames() {
        return {{"i0.png", "p0.png", "https://store.example/0"},
                {"i1.png", "p1.png", "market://details?id=one"},
                {"i2.png", "p2.png", "https://store.example/2"}};
    }
};

TEST_F(ReadDataTest, AFeedFillsItsArraysInOrderAndItsPicturesArrive) {
    ServeThreeGames();
    ReadData& reader = AddReader(server.Address("/feed.xml"));
    RunUntilFinished(reader);
    // The arrays hold the text as the feed wrote it, not the resolved addresses, and one index
    // means the same game in all three.
    EXPECT_EQ(reader.GameIcon, (std::vector<std::string>{"i0.png", "i1.png", "i2.png"}));
    EXPECT_EQ(reader.GameScreenshot, (std::vector<std::string>{"p0.png", "p1.png", "p2.png"}));
    EXPECT_EQ(reader.PlayStoreLink,
              (std::vector<std::string>{"https://store.example/0", "market://details?id=one",
                                        "https://store.example/2"}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto picture = reader.Getdata(i);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, i + 1);  // each game gets its own picture
        EXPECT_EQ(picture->height, 2);
        // Kept as its file, decoded again to the served pixels whenever drawn.
        EXPECT_TRUE(picture->rgba.empty());
        std::vector<uint8_t> decoded;
        // The pixels are decoded into the caller's buffer, which is why the next line can compare
        // that buffer with the served gradient.
        ASSERT_NE(ImagePixels(*picture, decoded), nullptr);
        EXPECT_TRUE(decoded == test::GradientPicture(i + 1, 2).rgba);
    }
    // An index past the last game or below zero gives null.
    EXPECT_EQ(reader.Getdata(3), nullptr);
    EXPECT_EQ(reader.Getdata(-1), nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
}

// One fault each: exactly one error line saying so, the other games unharmed.
TEST_F(ReadDataTest, EachFaultLeavesItsGamesWithoutPicturesAndOneLine) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    HttpAnswer trickle;
    trickle.mode = HttpAnswer::Mode::Trickle;
    // The body is a valid feed, so slowness is the only fault this answer has.
    trickle.body = test::FeedXml({{"i", "p0.png", "https://s/0"}});
    const std::string good = Picture(1);
    std::string huge = good;  // a header stating 5000 x 5000 pixels
    // In a PNG, 8 signature bytes, a 4-byte length and the 4-byte chunk type come before the
    // header data, so the width is at bytes 16 to 19 and the height at 20 to 23, both big-endian.
    // 0x1388 is 5000. The pixel data still belongs to the small picture, so the stated size alone
    // has to cause the refusal.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
    huge[20] = 0, huge[21] = 0, huge[22] = 0x13, huge[23] = static_cast<char>(0x88);
    // Expanded, lol3 would be 10 x 10 x 10 copies of "lol", 3000 characters. The rest is an
    // ordinary feed, and the expected error shows that it is refused for its DOCTYPE before any
    // expansion matters.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<MoreGames><Android><Game><GameIcon>&lol3;</GameIcon><GameScreenshot>p0.png"
        "</GameScreenshot><PlayStoreLink>https://s/0</PlayStoreLink></Game></Android></MoreGames>";
    test::TempFolder folder;
    // A picture that would decode, so the file case below can fail only because an http feed names
    // a file address.
    const std::string localFile = folder.File("secret.png");
    {
        // The inner scope closes the stream, which puts all bytes on disk before a reader could
        // open the file.
        std::ofstream out(localFile, std::ios::binary);
        out << good;
    }
    // Only the middle game varies. Games 0 and 2 keep good pictures, which shows that a fault in
    // one entry does not spread to its neighbours.
    auto withPicture1 = [](const std::string& name) {
        return test::FeedXml({{"i0", "p0.png", "https://s/0"},
                              {"i1", name, "https://s/1"},
                              {"i2", "p2.png", "https://s/2"}});
    };
    struct Case {
        const char* name;
        std::string feed;            // the body of /feed.xml
        HttpAnswer::Mode mode;       // how /feed.xml is served
        std::string picture1;        // the body of /bad.png
        // Left empty when the feed itself fails: there are no games then, and the loop over this
        // list checks nothing.
        std::vector<bool> pictures;  // which games end with a picture
        size_t games;                // entries read from the feed
        const char* line;            // part of the one error line
    } cases[] = {
        {"slow feed server", "", HttpAnswer::Mode::Stall, good, {}, 0, "timed out"},
        {"trickling feed server",
         trickle.body,
         HttpAnswer::Mode::Trickle,
         good,
         {},
         0,
         "timed out"},
        {"oversized feed",
         std::string((1u << 20) + 1, ' '),
         HttpAnswer::Mode::Normal,
         good,
         {},
         0,
         "larger than 1048576 bytes"},
        {"malformed XML",
         "<MoreGames><Android><Game>",
         HttpAnswer::Mode::Normal,
         good,
         {},
         0,
         "malformed XML"},
        {"billion laughs",
         laughs,
         HttpAnswer::Mode::Normal,
         good,
         {},
         0,
         "document type declarations are not accepted"},
        {"other root",
         "<Feed><Android><Game/></Android></Feed>",
         HttpAnswer::Mode::Normal,
         good,
         {},
         0,
         "no entries at MoreGames/Android/Game"},
        {"missing screenshot",
         withPicture1(""),
         HttpAnswer::Mode::Normal,
         good,
         {true, false, true},
         3,
         "game 1 has no GameScreenshot"},
        {"truncated PNG",
         withPicture1("bad.png"),
         HttpAnswer::Mode::Normal,
         good.substr(0, good.size() / 2),
         {true, false, true},
         3,
         "PNG cut off before its end chunk"},
        {"5000 x 5000 picture header",
         withPicture1("bad.png"),
         HttpAnswer::Mode::Normal,
         huge,
         {true, false, true},
         3,
         "5000 x 5000 pixels"},
        {"picture over 4 MiB",
         withPicture1("bad.png"),
         HttpAnswer::Mode::Normal,
         std::string((4u << 20) + 1, 'x'),
         {true, false, true},
         3,
         "larger than 4194304 bytes"},
        {"missing picture",
         withPicture1("none.png"),
         HttpAnswer::Mode::Normal,
         good,
         {true, false, true},
         3,
         "HTTP status 404"},
        {"file picture from an http feed",
         withPicture1(FileAddress(localFile)),
         HttpAnswer::Mode::Normal,
         good,
         {true, false, true},
         3,
         "refused"},
        {"more games than the panel holds",
         test::FeedXml({{"a", "p0.png", "l"},
                        {"b", "p0.png", "l"},
                        {"c", "p0.png", "l"},
                        {"d", "p0.png", "l"},
                        {"e", "p0.png", "l"}}),
         HttpAnswer::Mode::Normal,
         good,
         {true, true, true, true},
         4,
         "5 games listed; the first 4 are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the fixture and keeps its lines between cases, so without this the
        // count of one error would fail from the second case on.
        log.Clear();
        // A fresh server for each case, so no route or request count carries over from the one
        // before.
        test::LocalHttpServer local;
        HttpAnswer feed{200, c.feed, "text/xml"};
        feed.mode = c.mode;
        feed.trickleMs = 100;
        local.Serve("/feed.xml", feed);
        local.Serve("/p0.png", {200, good, "image/png"});
        local.Serve("/p2.png", {200, good, "image/png"});
        // Served in every case, but fetched only when the feed names bad.png. Nothing serves
        // none.png, which is how the missing picture case gets its 404.
        local.Serve("/bad.png", {200, c.picture1, "image/png"});
        ReadData& reader = AddReader(local.Address("/feed.xml"));
        RunUntilFinished(reader);
        // These are the entries kept, not the entries listed: the last case lists 5 games and
        // keeps 4.
        EXPECT_EQ(reader.GameScreenshot.size(), c.games);
        EXPECT_EQ(reader.PlayStoreLink.size(), c.games);
        for (size_t i = 0; i < c.pictures.size(); ++i)
            EXPECT_EQ(reader.Getdata(static_cast<int>(i)) != nullptr, c.pictures[i])
                << "game " << i;
        // Exactly one line, so a fault must not set off follow-up errors, such as one for each
        // game of a feed that failed.
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_TRUE(log.HasErrorContaining(c.line));
        // A reader that finds another one in the world removes itself, as the next test shows, so
        // the old reader must be gone before the next case adds its own. The frame after Destroy
        // lets the removal take effect, and the reference must not be used from here on.
        world.Destroy(reader.GetObject());
        driver.StepFrames(1);
    }
}

TEST_F(ReadDataTest, ASecondReaderRemovesItselfWithoutFetching) {
    ServeThreeGames();
    ReadData& first = AddReader(server.Address("/feed.xml"));
    // The returned reference is dropped on purpose, because this reader is expected to destroy
    // itself during the frames that follow.
    AddReader(server.Address("/feed.xml"));
    RunUntilFinished(first);
    driver.StepFrames(2);
    std::vector<ReadData*> readers;
    world.FindAll(readers, true);
    EXPECT_EQ(readers.size(), 1u);
    // A single request for the feed shows that the second reader left before it started a
    // download.
    EXPECT_EQ(server.Requests("/feed.xml"), 1);
}

TEST_F(ReadDataTest, AShippedFileFeedReadsItsPicturesBesideIt) {
    test::TempFolder folder;
    for (int i = 0; i < 2; ++i) {
        // The unnamed stream is destroyed at the end of the statement, so the file is complete
        // before the reader is added.
        std::ofstream(folder.File("p" + std::to_string(i) + ".png"), std::ios::binary)
            << Picture(i + 1);
    }
    std::ofstream(folder.File("feed.xml"))
        << test::FeedXml({{"i", "p0.png", "https://s/0"}, {"i", "p1.png", "https://s/1"}});
    // A feed that is itself a file may name pictures beside it, while the same kind of address is
    // refused when it comes from an http feed.
    ReadData& reader = AddReader(FileAddress(folder.File("feed.xml")));
    RunUntilFinished(reader);
    ASSERT_NE(reader.Getdata(1), nullptr);
    EXPECT_EQ(reader.Getdata(1)->width, 2);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ReadDataTest, BadSettingsGiveOneLine) {
    ServeThreeGames();
    struct Case {
        std::string address;
        float timeout;
        const char* line;
        size_t games;
    } cases[] = {
        {"", 0.5f, "no feed address set", 0},
        {"ftp://127.0.0.1/feed.xml", 0.5f, "refused", 0},
        // A bad timeout reads as the default; the feed still comes.
        {server.Address("/feed.xml"), -1.0f, "requestTimeoutSeconds", 3},
        {server.Address("/feed.xml"), std::numeric_limits<float>::quiet_NaN(),
         "requestTimeoutSeconds", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        ReadData& reader = AddReader(c.address);
        // Set once the component exists but before this loop steps any frame, so the reader has to
        // check the value when it starts working, not when it is added.
        reader.requestTimeoutSeconds = c.timeout;
        RunUntilFinished(reader);
        EXPECT_EQ(reader.GameScreenshot.size(), c.games);
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_TRUE(log.HasErrorContaining(c.line));
        world.Destroy(reader.GetObject());
        driver.StepFrames(1);
    }
}

// The world ends while the feed server holds the request: the reader's
// thread ends with it and nothing is delivered to the freed reader.
TEST_F(ReadDataTest, AWorldThatEndsMidDownloadEndsItsDownloads) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.Serve("/feed.xml", stall);
    {
        // Both locals end with this scope in reverse order, the driver first and then the world,
        // while the fixture's server lives on and still holds the request.
        World local;
        HeadlessDriver localDriver(local);
        ReadData& reader = local.CreateObject("MoreGamesFeed").AddComponent<ReadData>();
        reader.feedAddress = server.Address("/feed.xml");
        // Longer than the 30 second limit of the loop below, so the request cannot time out first
        // and only the end of the world can stop it.
        reader.requestTimeoutSeconds = 60.0f;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Steps frames until the server has seen the request, because ending the world earlier
        // would not test a running download. The short sleep gives the other threads time to run.
        while (server.Requests("/feed.xml") == 0 && std::chrono::steady_clock::now() < giveUp) {
            localDriver.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(reader.Finished());
    }
    // Also catches a loop that gave up, since the count would then be 0.
    EXPECT_EQ(server.Requests("/feed.xml"), 1);
}

}  // namespace
}  // namespace fc
