/*
 * Builds a captioned panel of picture buttons and makes sure the world has a reader for the feed
 * behind them. The parent's size decides the grid, the grid decides where each thumbnail goes, and
 * a tap hands the thumbnail's index to the panel's component. Separately, a JSON settings file is
 * checked field by field and its values are copied into the reader. Faults in that file are logged
 * and replaced by defaults, so they do not stop the panel from being built.
 */
#include "content/scenes/MoreGamesPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ui/IconPainter.h"
#include "content/ui/ScreenParts.h"
#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetAddress.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menu/GetData.h"
#include "game/menu/ReadData.h"

namespace fc {

namespace {

// Canvas units at the 1920 x 1080 reference, colours of the game's screens.
constexpr float kCaptionHeight = 64.0f;
constexpr float kCaptionSize = 52.0f;
constexpr float kMargin = 10.0f;
constexpr float kGap = 16.0f;
constexpr float kFrame = 6.0f;
constexpr float kAspect = 4.0f / 3.0f;  // the feed's pictures are 4:3
// The size the panel is laid out for when its parent's own size is unknown (stretched).
constexpr Vec2 kDefaultSize{900.0f, 260.0f};
constexpr size_t kMaxAddressLength = 2048;
using screen::kButtonColor;
using screen::kWhite;
constexpr Vec4 kPlaceholderGround{0.13f, 0.16f, 0.19f, 1.0f};
constexpr Vec4 kPlaceholderInk{0.45f, 0.52f, 0.58f, 1.0f};

// The scene's own thumbnail, shown until a feed picture replaces it: a
// frame of four small tiles, "more to come".
std::shared_ptr<const Image> PaintPlaceholder() {
    // Painted on the first call and then shared read-only by the thumbnails, so further buttons
    // cost no painting.
    static const std::shared_ptr<const Image> picture = [] {
        IconPainter p(160, 120);
        p.Box({0.0f, 0.0f}, {kAspect, 1.0f}, kPlaceholderGround);
        const float s = 0.2f;
        for (int i = 0; i < 4; ++i) {
            // Coordinates are in picture heights, so x runs to 4/3 and its middle is 0.667. The
            // left tiles span 0.437 to 0.637 and the right ones 0.697 to 0.897, a gap of 0.06; y
            // works the same way round 0.5.
            const float x = kAspect * 0.5f + (i % 2 == 0 ? -s - 0.03f : 0.03f);
            const float y = 0.5f + (i / 2 == 0 ? -s - 0.03f : 0.03f);
            p.Box({x, y}, {x + s, y + s}, kPlaceholderInk, 0.04f);
        }
        return p.Finish();
    }();
    return picture;
}

struct Grid {
    int columns = 4;
    int rows = 1;
    Vec2 thumbnail{0.0f};  // the picture's size, without its frame
};

// One row of four, or two rows of two: whichever shows larger pictures in `size`.
Grid ChooseGrid(Vec2 size, int count) {
    // Example for 900 x 260 and a count of 4: the area is 880 x 176. One row gives cells of 208 x
    // 176 and pictures 196 wide; two rows give cells of 432 x 80 and pictures about 94.7 wide, so
    // one row wins with 196 x 147. The count must be at least 1, since the column number is a
    // divisor.
    const float areaW = size.x - 2.0f * kMargin;
    const float areaH = size.y - kCaptionHeight - 2.0f * kMargin;
    Grid best;
    float bestWidth = -1.0f;
    for (int columns : {count, (count + 1) / 2}) {
        const int rows = (count + columns - 1) / columns;
        const float cellW = (areaW - kGap * static_cast<float>(columns - 1)) / columns;
        const float cellH = (areaH - kGap * static_cast<float>(rows - 1)) / rows;
        const float width = std::min(cellW, cellH * kAspect) - 2.0f * kFrame;
        // The comparison is strict, so on a tie the single row, tried first, stays. A winning
        // width under 1 is raised to 1.
        if (width > bestWidth) {
            bestWidth = width;
            best = {columns, rows, Vec2(std::max(width, 1.0f), std::max(width / kAspect, 1.0f))};
        }
    }
    return best;
}

Vec2 ParentSize(Transform& parent) {
    const RectTransform* rt = parent.Owner().GetComponent<RectTransform>();
    // sizeDelta is the element's own size only when its anchors coincide on both axes; with spread
    // anchors it is a difference from the parent's size and would mislead the grid. A parent
    // without a RectTransform, or with a size of zero or less, also gets the default.
    if (rt == nullptr || rt->anchorMin.x != rt->anchorMax.x || rt->anchorMin.y != rt->anchorMax.y ||
        rt->sizeDelta.x <= 0.0f || rt->sizeDelta.y <= 0.0f) {
        return kDefaultSize;
    }
    return rt->sizeDelta;
}

void AddCaption(World& world, Transform& root) {
    GameObject& o = world.CreateObject("Caption", &root);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // Anchored along the whole top edge and hung from it by the pivot: the negative width delta
    // leaves 10 units free on each side, and the box starts 5 units below the edge.
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {-2.0f * kMargin, kCaptionHeight};
    rt.anchoredPosition = {0.0f, -kMargin * 0.5f};
    Text& t = o.AddComponent<Text>();
    t.text = "MORE GAMES";
    t.fontSize = kCaptionSize;
    t.color = kWhite;
    t.raycastTarget = false;
}

// A framed thumbnail button at `centre` (from the middle of the picture area).
Button& AddThumbnail(World& world, Transform& root, int index, Vec2 centre, Vec2 size) {
    const std::string suffix = std::to_string(index);
    GameObject& frame = world.CreateObject("ThumbnailFrame" + suffix, &root);
    // The frame is 12 units larger than the picture on both axes, which leaves a 6-unit border.
    // Its plate ignores taps, so the border is not part of the button.
    frame.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, size + Vec2(2.0f * kFrame), centre);
    UiImage& plate = frame.AddComponent<UiImage>();
    plate.color = kButtonColor;
    plate.raycastTarget = false;
    GameObject& o = world.CreateObject("Thumbnail" + suffix, &frame.transform);
    o.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, size);
    UiImage& image = o.AddComponent<UiImage>();
    image.sprite = PaintPlaceholder();
    image.color = kWhite;
    return o.AddComponent<Button>();
}

void AddThumbnails(World& world, GameObject& root, GetData& panel, Vec2 size) {
    const int count = static_cast<int>(ReadData::kMaxGames);
    const Grid grid = ChooseGrid(size, count);
    // Step from one thumbnail's centre to the next: picture, both frame sides and the gap. With
    // 196-wide pictures it is 224 across, so four columns sit at x -336, -112, 112 and 336.
    const Vec2 cell = grid.thumbnail + Vec2(2.0f * kFrame + kGap);
    // The picture area's middle, below the caption, from the panel's middle.
    const Vec2 middle{0.0f, -kCaptionHeight * 0.5f};
    for (int i = 0; i < count; ++i) {
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        // Both axes are centred on the middle of the picture area. Row 0 is the top one: with two
        // rows they lie half a step above and half a step below.
        const Vec2 centre =
            middle + Vec2((static_cast<float>(column) - 0.5f * (grid.columns - 1)) * cell.x,
                          (0.5f * (grid.rows - 1) - static_cast<float>(row)) * cell.y);
        Button& button = AddThumbnail(world, root.transform, i, centre, grid.thumbnail);
        GetData* p = &panel;
        button.onClick.AddListener(panel, [p, i] { p->OnBtnClick(i); });
        // Added in index order, so a button's place in this list equals the index its listener
        // passes to OnBtnClick.
        panel.LevelThumbnails.emplace_back(button);
    }
}

// The feed settings, each fault one line naming the file and field; a bad
// field keeps its default.
struct FeedSettings {
    // Stays empty when the field is absent, empty or rejected; LoadFeedSettings takes that as the
    // sign to use the shipped feed.
    std::string feedAddress;
    float requestTimeoutSeconds = ReadData::kDefaultTimeoutSeconds;
};

void ReadSettingsFields(const nlohmann::json& j, const std::string& file, FeedSettings& out) {
    if (j.contains("feedAddress")) {
        const nlohmann::json& a = j["feedAddress"];
        // The type test must come first, because get_ref throws on a value that is not a string.
        // The next branch relies on it too: it is reached only for strings.
        if (!a.is_string() || a.get_ref<const std::string&>().size() > kMaxAddressLength) {
            Log::Error(file + ": feedAddress: must be a text of at most 2048 bytes");
        } else if (const std::string& s = a.get_ref<const std::string&>();
                   !s.empty() && !AddressSchemeIn(s, "http,https,file")) {
            Log::Error(file + ": feedAddress: must be an http, https or file address: '" + s + "'");
        } else {
            out.feedAddress = s;
        }
    }
    if (j.contains("requestTimeoutSeconds")) {
        const nlohmann::json& t = j["requestTimeoutSeconds"];
        // A value that is not a number becomes -1 and so fails the same range test as a bad
        // number: 600 passes, 0 and 601 do not.
        const double v = t.is_number() ? t.get<double>() : -1.0;
        if (!(v > 0.0 && v <= 600.0)) {
            Log::Error(file + ": requestTimeoutSeconds: must be a number above 0 and at most 600");
        } else {
            out.requestTimeoutSeconds = static_cast<float>(v);
        }
    }
}

FeedSettings LoadFeedSettings(const std::string& file) {
    FeedSettings settings;
    nlohmann::json j;
    std::vector<std::string> errors;
    // A file that cannot be loaded logs its errors and leaves the settings at their defaults, so
    // the caller still gets usable values.
    if (!LoadDataJson(file, file, j, errors)) {
        for (const std::string& e : errors) Log::Error(e);
    } else if (!j.is_object()) {
        Log::Error(file + ": must be an object with feedAddress and requestTimeoutSeconds");
    } else {
        ReadSettingsFields(j, file, settings);
    }
    // Without an address of its own, the feed shipped with the game.
    if (settings.feedAddress.empty()) settings.feedAddress = ShippedMoreGamesFeed();
    return settings;
}

}  // namespace

std::string ShippedMoreGamesFeed() {
    return FileAddress(std::string(FC_CONTENT_DIR) + "/feed/more_games.xml");
}

ReadData& StartMoreGamesFeed(World& world, const std::string& settingsFile) {
    // One reader per world: when one exists it is returned as it is, and settingsFile is not read.
    // The first call therefore decides the address and the timeout.
    if (ReadData* existing = world.FindFirst<ReadData>(true)) return *existing;
    const FeedSettings settings = LoadFeedSettings(
        settingsFile.empty() ? std::string(FC_CONTENT_DIR) + "/data/more_games.json"
                             : settingsFile);
    ReadData& reader = world.CreateObject("MoreGamesFeed").AddComponent<ReadData>();
    reader.feedAddress = settings.feedAddress;
    reader.requestTimeoutSeconds = settings.requestTimeoutSeconds;
    return reader;
}

GameObject& BuildMoreGamesPanel(World& world, Transform& parent) {
    // The new root stretches over the parent, so the parent's size serves as the panel's size for
    // the layout. It is measured once here; the thumbnails keep fixed sizes and offsets
    // afterwards.
    const Vec2 size = ParentSize(parent);
    StartMoreGamesFeed(world);
    GameObject& root = world.CreateObject("MoreGamesPanel", &parent);
    root.AddComponent<RectTransform>().Stretch();
    GetData& panel = root.AddComponent<GetData>();
    AddCaption(world, root.transform);
    AddThumbnails(world, root, panel, size);
    return root;
}

}  // namespace fc
