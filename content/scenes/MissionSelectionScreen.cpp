#include "content/scenes/MissionSelectionScreen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/scenes/GameplayScene.h"
#include "content/ui/IconPainter.h"
#include "content/ui/ScreenIcons.h"
#include "content/ui/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menu/AutoScrolling.h"
#include "game/menu/Kestrion_LevelScroller.h"
#include "game/menu/MissionDetail.h"
#include "game/menu/MissionSelection.h"

namespace fc {

namespace {

// Canvas units at the menu's 1920 x 1080 reference, measured from the
// screen's centre. A full page, five columns by two rows, spans x -800..800
// and y -360..300; the arrows sit outside it and the title between it and
// the menu's 140-unit bar. A page of fewer tiles is centred in that place.
constexpr int kColumns = 5;
constexpr Vec2 kTileSize{260.0f, 290.0f};
constexpr float kColumnStep = 320.0f;
constexpr float kRowStep = 320.0f;
constexpr float kPageMargin = 20.0f;  // of the page plate round its tiles
constexpr float kPageY = -30.0f;
// Pages beside the shown one lie past the edge of the widest phone canvas
// (21:9 at 1080 tall is 2520 wide: 1260 + half a page < 2400).
constexpr float kPageStride = 2400.0f;
constexpr float kSideScale = 0.8f;
constexpr Vec2 kArrowSize{120.0f, 200.0f};
constexpr float kArrowX = 885.0f;
constexpr Vec2 kBarSize{600.0f, 24.0f};
constexpr float kBarY = -440.0f;
constexpr float kTitleY = 345.0f;
constexpr Vec2 kPopUpSize{1100.0f, 700.0f};
constexpr Vec2 kPlaySize{340.0f, 150.0f};
constexpr Vec2 kCloseSize{100.0f, 100.0f};
constexpr int kMaxMissionTiles = 1000;
constexpr int kDesertMissions = 10;  // missions 11 and up play in the snow
constexpr float kSlideDelay = 3.0f;
constexpr float kPopUpSpeed = 3.0f;  // the pop-up grows in a third of a second
constexpr int kIconPixels = 128;

using namespace screen;

// The game's palette, opaque: the pop-up is (the tiles under it would show
// through), and so are the pages.
constexpr Vec4 kPageColor{0.12f, 0.14f, 0.17f, 1.0f};
constexpr Vec4 kTrack{0.25f, 0.27f, 0.30f, 1.0f};
constexpr Vec4 kLockGrey{0.56f, 0.59f, 0.63f, 1.0f};
constexpr Vec4 kNumberGrey{0.62f, 0.66f, 0.70f, 1.0f};
constexpr Vec4 kKeyhole{0.14f, 0.16f, 0.19f, 1.0f};

std::shared_ptr<const Image> PaintOpenMission() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Ring({0.5f, 0.5f}, 0.32f, 0.07f, kGold);
    p.Disc({0.5f, 0.5f}, 0.07f, kGold);
    p.Line({0.5f, 0.06f}, {0.5f, 0.3f}, 0.06f, kGold);
    p.Line({0.5f, 0.7f}, {0.5f, 0.94f}, 0.06f, kGold);
    p.Line({0.06f, 0.5f}, {0.3f, 0.5f}, 0.06f, kGold);
    p.Line({0.7f, 0.5f}, {0.94f, 0.5f}, 0.06f, kGold);
    return p.Finish();
}

std::shared_ptr<const Image> PaintLock() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Arc({0.5f, 0.42f}, 0.2f, 0.08f, 180.0f, 360.0f, kLockGrey);
    p.Box({0.26f, 0.42f}, {0.34f, 0.5f}, kLockGrey);
    p.Box({0.66f, 0.42f}, {0.74f, 0.5f}, kLockGrey);
    p.Box({0.2f, 0.47f}, {0.8f, 0.92f}, kLockGrey, 0.06f);
    p.Disc({0.5f, 0.63f}, 0.065f, kKeyhole);
    p.Box({0.475f, 0.64f}, {0.525f, 0.8f}, kKeyhole);
    return p.Finish();
}

std::shared_ptr<const Image> PaintArrow(bool pointsRight) {
    IconPainter p(kIconPixels, kIconPixels);
    if (pointsRight) {
        p.Triangle({0.3f, 0.12f}, {0.82f, 0.5f}, {0.3f, 0.88f}, kWhite);
    } else {
        p.Triangle({0.7f, 0.12f}, {0.18f, 0.5f}, {0.7f, 0.88f}, kWhite);
    }
    return p.Finish();
}

// The pop-up backgrounds, 16:9: dunes under a low sun for the desert
// missions, peaks over a snowfield for the others.
constexpr int kSceneWidth = 384;
constexpr int kSceneHeight = 216;
constexpr float kSceneRight = static_cast<float>(kSceneWidth) / kSceneHeight;

std::shared_ptr<const Image> PaintDesert() {
    IconPainter p(kSceneWidth, kSceneHeight);
    p.Box({0.0f, 0.0f}, {kSceneRight, 1.0f}, {0.96f, 0.74f, 0.46f, 1.0f});
    p.Box({0.0f, 0.0f}, {kSceneRight, 0.34f}, {0.56f, 0.70f, 0.88f, 1.0f});
    p.Disc({1.34f, 0.36f}, 0.1f, {1.0f, 0.93f, 0.70f, 1.0f});
    p.Disc({0.35f, 1.3f}, 0.72f, {0.86f, 0.66f, 0.38f, 1.0f});
    p.Disc({1.45f, 1.36f}, 0.8f, {0.77f, 0.57f, 0.31f, 1.0f});
    p.Box({0.0f, 0.88f}, {kSceneRight, 1.0f}, {0.72f, 0.53f, 0.29f, 1.0f});
    return p.Finish();
}

std::shared_ptr<const Image> PaintSnow() {
    IconPainter p(kSceneWidth, kSceneHeight);
    constexpr Vec4 kSnowWhite{0.93f, 0.95f, 0.98f, 1.0f};
    p.Box({0.0f, 0.0f}, {kSceneRight, 1.0f}, {0.62f, 0.72f, 0.83f, 1.0f});
    p.Triangle({0.1f, 0.8f}, {0.6f, 0.2f}, {1.1f, 0.8f}, {0.45f, 0.50f, 0.58f, 1.0f});
    p.Triangle({0.7f, 0.8f}, {1.25f, 0.12f}, {1.8f, 0.8f}, {0.38f, 0.43f, 0.52f, 1.0f});
    p.Triangle({0.6f, 0.2f}, {0.5f, 0.32f}, {0.7f, 0.32f}, kSnowWhite);
    p.Triangle({1.25f, 0.12f}, {1.137f, 0.26f}, {1.363f, 0.26f}, kSnowWhite);
    p.Box({0.0f, 0.74f}, {kSceneRight, 1.0f}, kSnowWhite);
    return p.Finish();
}

// The tiles' and pop-ups' own pictures, in colour (the menu's white icons
// serve the buttons). Painted once per process; shared read-only.
struct ScreenPictures {
    std::shared_ptr<const Image> open = PaintOpenMission();
    std::shared_ptr<const Image> lock = PaintLock();
    std::shared_ptr<const Image> left = PaintArrow(false);
    std::shared_ptr<const Image> right = PaintArrow(true);
    std::shared_ptr<const Image> desert = PaintDesert();
    std::shared_ptr<const Image> snow = PaintSnow();
};

const ScreenPictures& Pictures() {
    static const ScreenPictures pictures;
    return pictures;
}

// A plate that takes taps, with a picture on it; `click` runs on a tap
// while `owner` exists.
template <class Click>
Button& AddButton(World& world, const char* name, Transform& parent, Vec2 size, Vec2 position,
                  Vec4 plate, const std::shared_ptr<const Image>& icon, Vec2 iconSize, Vec2 iconAt,
                  Component& owner, Click click) {
    GameObject& o = AddElement(world, name, parent, kCentre, size, position).GetObject();
    o.AddComponent<UiImage>().color = plate;
    Button& button = o.AddComponent<Button>();
    button.onClick.AddListener(owner, click);
    AddPicture(world, "Icon", o.transform, iconSize, iconAt, icon);
    return button;
}

// The grid of a page of `tiles` tiles: as many columns as a row needs,
// rows from the top, both centred on the page.
struct PageGrid {
    int columns = 1;
    int rows = 1;
    Vec2 PlateSize() const {
        return {static_cast<float>(columns) * kColumnStep,
                static_cast<float>(rows) * kRowStep + kPageMargin};
    }
    Vec2 SlotCentre(int slot) const {
        const float column = static_cast<float>(slot % kColumns);
        const float row = static_cast<float>(slot / kColumns);
        return {(column - static_cast<float>(columns - 1) * 0.5f) * kColumnStep,
                (static_cast<float>(rows - 1) * 0.5f - row) * kRowStep};
    }
};

PageGrid GridFor(int tiles) {
    return {std::min(tiles, kColumns), (tiles - 1) / kColumns + 1};
}

void BuildTile(World& world, Transform& page, const PageGrid& grid, int no, int slot,
               MissionSelection& screen) {
    const Vec2 at = grid.SlotCentre(slot);
    GameObject& tile =
        AddElement(world, "MissionTile" + std::to_string(no), page, kCentre, kTileSize, at)
            .GetObject();
    tile.AddComponent<UiImage>().color = kButtonColor;
    MissionDetail& detail = tile.AddComponent<MissionDetail>();
    tile.AddComponent<Button>().onClick.AddListener(detail, [&detail] { detail.OpenMission(); });
    detail.no = no;
    detail.title = "MISSION " + std::to_string(no);
    detail.lockSprite = Pictures().lock;
    detail.unlockSprite = Pictures().open;
    detail.bgSprite = no <= kDesertMissions ? Pictures().desert : Pictures().snow;
    detail.iconImage =
        AddPicture(world, "Icon", tile.transform, {170.0f, 170.0f}, {0.0f, 40.0f}, nullptr);
    detail.titleText = AddText(world, "Caption", tile.transform, {kTileSize.x, 70.0f},
                               {0.0f, -100.0f}, detail.title, 40.0f, kWhite);
    // The number stays when the caption says "Locked", so a locked page still reads.
    Text& number = AddText(world, "Number", tile.transform, {80.0f, 50.0f},
                           {-kTileSize.x * 0.5f + 48.0f, kTileSize.y * 0.5f - 32.0f},
                           std::to_string(no), 36.0f, kNumberGrey);
    number.alignment = TextAlignment::UpperLeft;
    detail.missionSelection = screen;
    screen.missions.push_back(detail);
}

// Page p starts in the slot it has with CurrentIndex -1 (page 0 shown in
// slot 1); slot d lies at (d - 1) page strides. Pages are drawn last on the
// bottom, on opaque plates that take the taps between tiles: the pager
// leaves the last page where it stands when the first comes back in front
// (at CurrentIndex -1), which with two pages is the middle, so the first
// page (always a full one when there are two) must cover it.
Kestrion_LevelScroller& BuildPages(World& world, Transform& root, int missions, int pages,
                                   MissionSelection& screen) {
    GameObject& holder = world.CreateObject("MissionPages", &root);
    holder.AddComponent<RectTransform>().Stretch();
    Kestrion_LevelScroller& pager = holder.AddComponent<Kestrion_LevelScroller>();
    pager.CurrentIndex = -1;
    pager.MoveOut = {-2.0f * kPageStride, kPageY, 0.0f};
    pager.Scale1 = Vec3(kSideScale);
    pager.scale2 = Vec3(1.0f);
    pager.scale3 = Vec3(kSideScale);
    pager.ContentList.resize(static_cast<size_t>(pages));
    for (int p = pages - 1; p >= 0; --p) {
        const int first = p * kMissionTilesPerPage;
        const PageGrid grid = GridFor(std::min(missions - first, kMissionTilesPerPage));
        const float x = static_cast<float>(p) * kPageStride;
        RectTransform& page = AddElement(world, "MissionPage" + std::to_string(p), holder.transform,
                                         kCentre, grid.PlateSize(), {x, kPageY});
        page.localScale = Vec3(p == 0 ? 1.0f : kSideScale);
        page.GetObject().AddComponent<UiImage>().color = kPageColor;
        pager.ContentList[static_cast<size_t>(p)] = page;
    }
    // Tiles in mission order, so the screen's list is too.
    for (int p = 0; p < pages; ++p) {
        pager.MoveLeft.push_back({static_cast<float>(p - 1) * kPageStride, kPageY, 0.0f});
        const int first = p * kMissionTilesPerPage;
        const int tiles = std::min(missions - first, kMissionTilesPerPage);
        Transform& page = pager.ContentList[static_cast<size_t>(p)]->GetObject().transform;
        for (int slot = 0; slot < tiles; ++slot) {
            BuildTile(world, page, GridFor(tiles), first + slot + 1, slot, screen);
        }
    }
    return pager;
}

// A bar under the pages that shows which page is in front: the arrows step
// it with the pages, and it glides after them.
AutoScrolling& BuildPageBar(World& world, Transform& root, int pages) {
    GameObject& track =
        AddElement(world, "PageScrollBar", root, kCentre, kBarSize, {0.0f, kBarY}).GetObject();
    track.AddComponent<UiImage>().color = kTrack;
    ScrollBar& bar = track.AddComponent<ScrollBar>();
    bar.size = 1.0f / static_cast<float>(pages);
    bar.interactable = false;  // it follows the pages; it does not lead them
    GameObject& handle = world.CreateObject("Handle", &track.transform);
    RectTransform& handleRect = handle.AddComponent<RectTransform>();
    handleRect.anchorMin = Vec2(0.0f);
    handleRect.anchorMax = Vec2(1.0f);
    handleRect.sizeDelta = Vec2(0.0f);
    handle.AddComponent<UiImage>().color = kGold;
    bar.handleRect = handleRect;
    AutoScrolling& scrolling = track.AddComponent<AutoScrolling>();
    scrolling.ScrollBar = bar;
    scrolling.count = pages;
    scrolling.scrollsteps = 0.0f;
    scrolling.IsAutoScroll = false;
    scrolling.slideDelay = kSlideDelay;
    return scrolling;
}

void BuildArrows(World& world, Transform& root, Kestrion_LevelScroller& pager, AutoScrolling& bar) {
    const Vec2 iconSize{100.0f, 100.0f};
    AddButton(world, "PageLeftButton", root, kArrowSize, {-kArrowX, kPageY}, kButtonColor,
              Pictures().left, iconSize, Vec2(0.0f), pager, [&pager, &bar] {
                  pager.RightMove();
                  bar.PreviousButton();
              });
    AddButton(world, "PageRightButton", root, kArrowSize, {kArrowX, kPageY}, kButtonColor,
              Pictures().right, iconSize, Vec2(0.0f), pager, [&pager, &bar] {
                  pager.LeftMove();
                  bar.NextButton();
              });
}

// The pop-up starts hidden; the close button is wiring of the scene's own,
// so a player who opened the wrong tile can reach the others again.
void BuildPopUp(World& world, Transform& root, MissionSelection& screen) {
    GameObject& panel =
        AddElement(world, "PopUp", root, kCentre, kPopUpSize, {0.0f, kPageY}).GetObject();
    panel.SetActive(false);
    panel.AddComponent<UiImage>().color = kPanelColor;
    MissionPopUp& popUp = screen.missionPopUp;
    popUp.PopUp = panel;
    popUp.speed = kPopUpSpeed;
    popUp.bgImage = AddPicture(world, "PopUpBackground", panel.transform, {1000.0f, 380.0f},
                               {0.0f, 120.0f}, nullptr);
    popUp.titleText = AddText(world, "PopUpTitle", panel.transform, {1000.0f, 110.0f},
                              {0.0f, -130.0f}, "", 80.0f, kGold);
    Button& play = AddButton(world, "PopUpPlayButton", panel.transform, kPlaySize, {0.0f, -270.0f},
                             kGreenButton, ScreenIconImages().play, {90.0f, 90.0f},
                             {-kPlaySize.x * 0.5f + 70.0f, 0.0f}, screen,
                             [&screen] { screen.OnPlayButtonClick(); });
    AddText(world, "Caption", play.GetObject().transform, {200.0f, kPlaySize.y}, {50.0f, 0.0f},
            "PLAY", 64.0f, kWhite);
    popUp.playButton = play.GetObject();
    const Vec2 corner = kPopUpSize * 0.5f - kCloseSize * 0.5f - Vec2(10.0f);
    Handle<GameObject> shown = panel;
    AddButton(world, "PopUpCloseButton", panel.transform, kCloseSize, corner, kRedButton,
              ScreenIconImages().cross, {70.0f, 70.0f}, Vec2(0.0f), screen, [shown] {
                  if (GameObject* p = shown.Get()) p->SetActive(false);
              });
}

}  // namespace

GameObject& BuildMissionSelectionScreen(World& world, Transform& parent) {
    return BuildMissionSelectionScreen(world, parent, static_cast<int>(MissionLevelFiles().size()));
}

GameObject& BuildMissionSelectionScreen(World& world, Transform& parent, int missionCount) {
    int missions = std::max(missionCount, 1);
    if (missions > kMaxMissionTiles) {
        Log::Error("Mission selection: " + std::to_string(missionCount) + " missions, more than " +
                   std::to_string(kMaxMissionTiles) + " tiles; showing the first " +
                   std::to_string(kMaxMissionTiles));
        missions = kMaxMissionTiles;
    }
    const int pages = (missions - 1) / kMissionTilesPerPage + 1;
    GameObject& root = world.CreateObject("MissionSelectionScreen", &parent);
    // Off while it is put together, so the screen starts (and reads the
    // progress) only once its tiles and pop-up are wired.
    root.SetActive(false);
    root.AddComponent<RectTransform>().Stretch();
    MissionSelection& screen = root.AddComponent<MissionSelection>();

    AddText(world, "Title", root.transform, {1200.0f, 80.0f}, {0.0f, kTitleY}, "SELECT MISSION",
            64.0f, kWhite);

    Kestrion_LevelScroller& pager = BuildPages(world, root.transform, missions, pages, screen);
    if (pages > 1) {
        AutoScrolling& bar = BuildPageBar(world, root.transform, pages);
        BuildArrows(world, root.transform, pager, bar);
    }
    BuildPopUp(world, root.transform, screen);
    root.SetActive(true);
    return root;
}

}  // namespace fc
