// The more-games panel as the menu builds it, fed from file feeds of the
// test's own: which thumbnails change, which taps open which store links,
// the links that are never opened, and the feed settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/MoreGamesPanel.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetAddress.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputState.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/GetData.h"
#include "game/menu/ReadData.h"
#include "tests/game/screens/ScreenTaps.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Runs the more-games panel from feed to tap using local files. A FileFeed writes the feed and its
// pictures, a PanelRig lets ReadData finish with them and then builds the panel, and the addresses
// that the application service was asked to open are compared with the links in the feed. The
// order matters, because the panel takes its pictures when it starts; one test builds it before
// the reader has finished to show that later pictures are not used. The settings tests call
// StartMoreGamesFeed without a panel and check the address and timeout it gives the reader.
struct Game {
    std::string screenshot;  // a file name in the feed's folder
    std::string link;
    int pictureWidth = 0;  // 0: no file of that name is written
};

// A file feed of `games` in a folder of its own, with the pictures asked for.
class FileFeed {
  public:
    // The icon and the screenshot share one file name. Names and links go into the XML as they
    // are, without escaping, so a test must not use characters such as & or < in them.
    explicit FileFeed(const std::vector<Game>& games) {
        std::string xml = "<MoreGames><Android>";
        for (const Game& g : games) {
            xml += "<Game><GameIcon>" + g.screenshot + "</GameIcon><GameScreenshot>" +
                   g.screenshot + "</GameScreenshot><PlayStoreLink>" + g.link +
                   "</PlayStoreLink></Game>";
            if (g.pictureWidth > 0) {
                Image image;
                image.width = g.pictureWidth;
                image.height = 3;
                // Four bytes per pixel and three rows, so a picture 5 wide takes 60 bytes. Tests
                // give their pictures different widths to tell them apart after loading.
                image.rgba.assign(static_cast<size_t>(g.pictureWidth) * 3 * 4, 200);
                EXPECT_TRUE(PngWriter::Write(image, folder_.File(g.screenshot)));
            }
        }
        // The stream is a temporary, so the feed is flushed and closed by the end of this
        // statement, before a reader can ask for it.
        std::ofstream(folder_.File("feed.xml")) << xml << "</Android></MoreGames>";
    }
    std::string Address() const { return FileAddress(folder_.File("feed.xml")); }

  private:
    TempFolder folder_;
};

// A menu canvas with the panel under a 900 x 260 element, an application
// service that records what it is asked to open, and a feed reader.
class PanelRig {
  public:
    PanelRig() {
        Log::SetEcho(false);
        world.MakeCurrent();
        ui.SetInput(&input);
        input.windowSize = {1920.0f, 1080.0f};
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        holder.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {900.0f, 260.0f});
    }

    // Reads `address` to the end, then builds the panel and shows it for a frame.
    void Build(const std::string& address) {
        reader = &world.CreateObject("MoreGamesFeed").AddComponent<ReadData>();
        reader->feedAddress = address;
        reader->requestTimeoutSeconds = 2.0f;
        // The limit is real time and not a number of frames, so a reader that does not finish
        // fails the assertion below after 30 s instead of hanging the test. The 1 ms sleep keeps
        // the loop from spinning while it waits.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        driver.StepFrames(1);
        while (!reader->Finished() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.StepFrames(1);
        }
        // ASSERT leaves the function on failure, so no panel is built on a feed that was not read
        // to its end.
        ASSERT_TRUE(reader->Finished());
        panel = &BuildMoreGamesPanel(world, holder.transform);
        // The panel starts in this frame and takes the pictures the reader already holds, so tests
        // can look at the thumbnails as soon as Build returns.
        driver.StepFrames(1);
    }

    UiImage& Thumbnail(int i) const {
        GameObject* o = FindBelow(*panel, "Thumbnail" + std::to_string(i));
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<UiImage>();
    }
    void Tap(int i) {
        TapButton(ui, *panel, "Thumbnail" + std::to_string(i));
        driver.StepFrames(1);
    }

    // Members are initialised in the order they are declared, so world must come first: the
    // systems, the driver and the objects below are all made from it. In the same way opened
    // stands before the service that appends to it, and canvas before holder, which is its child.
    // The constructor's body runs after all of them exist.
    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    std::vector<std::string> opened;
    // Stands in for the platform: it records the address and reports success, so no browser or
    // store is started by a tap.
    Application& app = world.AddSystem<Application>([this](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    InputState input;
    HeadlessDriver driver{world};
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& holder = world.CreateObject("MoreGamesHolder", &canvas.transform);
    ReadData* reader = nullptr;
    GameObject* panel = nullptr;
    LogCapture log;
};

TEST(MoreGamesPanel, OnlyThumbnailsWhosePicturesArrivedChangeAndOpenTheirLinks) {
    // The middle game has a link but no picture file, and the feed stops at three games, so
    // thumbnail 3 has no game at all. The widths 5 and 7 show which picture landed on which
    // thumbnail.
    const FileFeed feed({{"zero.png", "https://store.example/zero", 5},
                         {"one.png", "https://store.example/one", 0},
                         {"two.png", "market://details?id=two", 7}});
    PanelRig rig;
    rig.Build(feed.Address());
    // No game belongs to thumbnail 3, so it still shows the picture it was built with, which
    // serves as the reference for thumbnail 1 below.
    const std::shared_ptr<const Image> scenePicture = rig.Thumbnail(3).sprite;
    ASSERT_NE(scenePicture, nullptr);
    EXPECT_EQ(rig.Thumbnail(0).sprite, rig.reader->Getdata(0));
    EXPECT_EQ(rig.Thumbnail(0).sprite->width, 5);
    EXPECT_EQ(rig.Thumbnail(1).sprite, scenePicture);
    EXPECT_EQ(rig.Thumbnail(2).sprite->width, 7);
    EXPECT_EQ(rig.log.CountLine("get image data"), 2u);
    GetData* panel = rig.panel->GetComponent<GetData>();
    ASSERT_NE(panel, nullptr);
    // The list keeps a place for the game whose picture did not arrive, so the link of game 2
    // stays at index 2 and matches its thumbnail.
    EXPECT_EQ(panel->playStoreLinks, (std::vector<std::string>{"https://store.example/zero", "",
                                                               "market://details?id=two"}));

    struct Tap {
        int thumbnail;
        std::vector<std::string> opened;
    } taps[] = {
        {1, {}},
        {2, {"market://details?id=two"}},
        {0, {"https://store.example/zero"}},
        {3, {}},  // no game of the feed
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.thumbnail);
        // Emptied before each tap, so the comparison sees only what this one tap opened.
        rig.opened.clear();
        rig.Tap(t.thumbnail);
        EXPECT_EQ(rig.opened, t.opened);
    }
}

// The menu builds the panel in the same frame as the reader: the pictures
// come after the panel has started, so its thumbnails stay as built.
TEST(MoreGamesPanel, PicturesArrivingAfterThePanelStartedAreNotShown) {
    const FileFeed feed({{"a.png", "https://store.example/a", 2}});
    PanelRig rig;
    ReadData& reader = StartMoreGamesFeed(rig.world);
    // Replaces the address from the settings before the first frame is stepped, so the reader
    // fetches the test's feed.
    reader.feedAddress = feed.Address();
    rig.panel = &BuildMoreGamesPanel(rig.world, rig.holder.transform);
    // Taken before any frame is stepped, so it is the picture the panel was built with.
    const std::shared_ptr<const Image> scenePicture = rig.Thumbnail(0).sprite;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    rig.driver.StepFrames(1);
    while (!reader.Finished() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rig.driver.StepFrames(1);
    }
    // Proves that the picture did arrive; without this check a failed read would also leave the
    // thumbnail unchanged and the test would pass for the wrong reason.
    ASSERT_NE(reader.Getdata(0), nullptr);
    EXPECT_EQ(rig.Thumbnail(0).sprite, scenePicture);
    rig.Tap(0);
    EXPECT_TRUE(rig.opened.empty());
}

// In the wide strip and in the menu's side panel alike: every thumbnail
// inside the panel, below the caption, clear of the others, and tall
// enough for a finger.
TEST(MoreGamesPanel, ThumbnailsFitTheirParentClearOfEachOther) {
    struct Case {
        Vec2 parent;
        int rows;
    } cases[] = {{{900.0f, 260.0f}, 1}, {{560.0f, 660.0f}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent.x);
        PanelRig rig;
        // The parent gets its size before the panel is built, so the builder already works with
        // the size under test.
        rig.holder.GetComponent<RectTransform>()->sizeDelta = c.parent;
        rig.panel = &BuildMoreGamesPanel(rig.world, rig.holder.transform);
        rig.driver.StepFrames(1);
        const UiRect area = rig.holder.GetComponent<RectTransform>()->CanvasRect();
        const UiRect caption =
            FindBelow(*rig.panel, "Caption")->GetComponent<RectTransform>()->CanvasRect();
        std::vector<UiRect> thumbs;
        std::vector<float> tops;
        for (int i = 0; i < static_cast<int>(ReadData::kMaxGames); ++i) {
            SCOPED_TRACE(i);
            const UiRect r =
                rig.Thumbnail(i).GetObject().GetComponent<RectTransform>()->CanvasRect();
            EXPECT_GE(r.min.x, area.min.x);
            EXPECT_GE(r.min.y, area.min.y);
            EXPECT_LE(r.max.x, area.max.x);
            // The vertical axis points up: the top of a thumbnail may touch the lower edge of the
            // caption but not pass it.
            EXPECT_LE(r.max.y, caption.min.y);
            EXPECT_GE(r.max.y - r.min.y, 120.0f);
            for (const UiRect& other : thumbs) {
                // Two rectangles are clear of each other if a gap or a shared edge separates them
                // on at least one axis: spans of 0 to 100 and 100 to 200 in x count as apart
                // whatever their heights.
                const bool apart = r.min.x >= other.max.x || other.min.x >= r.max.x ||
                                   r.min.y >= other.max.y || other.min.y >= r.max.y;
                EXPECT_TRUE(apart);
            }
            thumbs.push_back(r);
            // Rows are counted by their distinct top edges, compared exactly, so thumbnails in the
            // same row must have equal tops. Four thumbnails with two different tops count as two
            // rows.
            if (std::find(tops.begin(), tops.end(), r.max.y) == tops.end()) tops.push_back(r.max.y);
        }
        EXPECT_EQ(static_cast<int>(tops.size()), c.rows);
        EXPECT_LE(caption.max.y, area.max.y);
    }
}

TEST(MoreGamesPanel, OnlyHttpsAndMarketStoreLinksAreOpened) {
    // The scheme decides, whatever its letter case, so HTTPS is accepted like https. Plain http,
    // the other schemes and an address without any scheme are refused.
    struct Case {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://store.example/a", true},      {"HTTPS://store.example/a", true},
        {"market://details?id=a", true},        {"http://store.example/a", false},
        {"javascript:alert(1)", false},         {"file:///etc/passwd", false},
        {"intent://details#Intent;end", false}, {"store.example/a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Each link gets a feed and a rig of its own, so the log and the list of opened addresses
        // start empty and a refusal in one case cannot answer for another.
        const FileFeed feed({{"a.png", c.link, 2}});
        PanelRig rig;
        rig.Build(feed.Address());
        rig.Tap(0);
        EXPECT_EQ(rig.opened.size(), c.opened ? 1u : 0u);
        // The error must appear exactly when the link is refused, so a refusal without a line and
        // a line for an opened link both fail.
        EXPECT_EQ(rig.log.HasErrorContaining("store link refused"), !c.opened);
    }
}

TEST(MoreGamesPanel, WithoutAReaderTheSceneThumbnailsStayAndOpenNothing) {
    PanelRig rig;
    GameObject& o = rig.world.CreateObject("Thumb", &rig.holder.transform);
    o.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {200.0f, 150.0f});
    auto scenePicture = std::make_shared<Image>();
    o.AddComponent<UiImage>().sprite = scenePicture;
    Button& button = o.AddComponent<Button>();
    GetData& panel = rig.world.CreateObject("Panel").AddComponent<GetData>();
    panel.LevelThumbnails = {button};
    rig.driver.StepFrames(1);
    // The list holds one button: index 0 has a button but no game, while -1 and 5 lie outside it
    // on either side. All three calls must return without opening anything.
    panel.OnBtnClick(0);
    panel.OnBtnClick(-1);
    panel.OnBtnClick(5);
    EXPECT_EQ(o.GetComponent<UiImage>()->sprite, scenePicture);
    EXPECT_TRUE(rig.opened.empty());
    EXPECT_FALSE(panel.readData);
}

// Two games shown on one button: its tap opens both, in feed order.
TEST(MoreGamesPanel, ATapOpensEveryGameShownOnThatButton) {
    const FileFeed feed(
        {{"a.png", "https://store.example/a", 2}, {"b.png", "https://store.example/b", 3}});
    PanelRig rig;
    rig.Build(feed.Address());
    GameObject& o = rig.world.CreateObject("Shared", &rig.holder.transform);
    o.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {200.0f, 150.0f});
    o.AddComponent<UiImage>();
    Button& shared = o.AddComponent<Button>();
    // A second panel beside the one Build made. The reader has already finished, so this panel
    // finds both pictures when it starts in the next frame.
    GetData& panel = rig.world.CreateObject("Panel").AddComponent<GetData>();
    panel.LevelThumbnails = {shared, shared};
    rig.driver.StepFrames(1);
    // Index 1 alone is passed, yet the link of game 0 opens too: the games are matched by the
    // button found at that index and not by the index itself.
    panel.OnBtnClick(1);
    EXPECT_EQ(rig.opened,
              (std::vector<std::string>{"https://store.example/a", "https://store.example/b"}));
}

TEST(MoreGamesPanel, TheShippedFeedShowsAllFourOfItsPictures) {
    PanelRig rig;
    rig.Build(ShippedMoreGamesFeed());
    // Asserted before the loop, so a short feed stops the test here and not in the middle of the
    // per-game checks.
    ASSERT_EQ(rig.reader->GameScreenshot.size(), ReadData::kMaxGames);
    for (int i = 0; i < static_cast<int>(ReadData::kMaxGames); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rig.reader->Getdata(i), nullptr);
        EXPECT_EQ(rig.Thumbnail(i).sprite, rig.reader->Getdata(i));
        EXPECT_TRUE(GetData::IsStoreLink(rig.reader->PlayStoreLink[static_cast<size_t>(i)]));
    }
    EXPECT_FALSE(rig.log.HasErrorContaining("More games"));
}

// Every bad settings file gives one line naming it (and the field), and the
// reader falls back to the shipped feed and the 10 s timeout.
TEST(MoreGamesPanel, BadFeedSettingsFallBackToTheShippedFeed) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* line;
        bool timeoutKept;
    } cases[] = {
        {"no file", nullptr, "more_games.json", true},
        {"malformed", "{\"feedAddress\": ", "more_games.json", true},
        {"not an object", "[1, 2]", "must be an object", true},
        {"address not a text", "{\"feedAddress\": 5}", "feedAddress: must be a text", true},
        {"address of another scheme", "{\"feedAddress\": \"ftp://a/feed.xml\"}",
         "feedAddress: must be an http, https or file address", true},
        {"negative timeout", "{\"requestTimeoutSeconds\": -1}", "requestTimeoutSeconds", true},
        {"timeout beyond a float", "{\"requestTimeoutSeconds\": 1e300}", "requestTimeoutSeconds",
         true},
        {"timeout a text", "{\"requestTimeoutSeconds\": \"5\"}", "requestTimeoutSeconds", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("more_games.json");
        // The case without text writes nothing, so the path names a file that does not exist. In
        // the other cases the temporary stream closes the file before it is read.
        if (c.text != nullptr) std::ofstream(file) << c.text;
        World world;
        // The capture must exist before the reader is started, because the settings file is read,
        // and its error logged, inside StartMoreGamesFeed.
        LogCapture log;
        Log::SetEcho(false);
        ReadData& reader = StartMoreGamesFeed(world, file);
        EXPECT_EQ(reader.feedAddress, ShippedMoreGamesFeed());
        EXPECT_EQ(reader.requestTimeoutSeconds, ReadData::kDefaultTimeoutSeconds);
        // With exactly one entry, the two checks below must both be met by that same line: it
        // names the file and also says what is wrong. The timeout of 1e300, for example, fits a
        // double but not a float, whose largest value is about 3.4e38.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.HasErrorContaining(file));
        EXPECT_TRUE(log.HasErrorContaining(c.line));
        // A second call finds the reader instead of making another.
        EXPECT_EQ(&StartMoreGamesFeed(world, file), &reader);
    }
}

TEST(MoreGamesPanel, GoodFeedSettingsAreUsed) {
    TempFolder folder;
    const std::string file = folder.File("more_games.json");
    std::ofstream(file) << "{\"feedAddress\": \"https://feeds.example/more.xml\", "
                           "\"requestTimeoutSeconds\": 2.5}";
    World world;
    ReadData& reader = StartMoreGamesFeed(world, file);
    EXPECT_EQ(reader.feedAddress, "https://feeds.example/more.xml");
    // An exact comparison is fine here, because 2.5 has an exact binary form and loses nothing
    // when it is stored as a float.
    EXPECT_EQ(reader.requestTimeoutSeconds, 2.5f);
    world.Destroy(reader.GetObject());  // before its start: nothing is fetched
    HeadlessDriver(world).StepFrames(1);
}

}  // namespace
}  // namespace fc::test
