// The HUD's painted pictures: every icon and weapon silhouette has both ink
// and clear ground (a painter that drew nothing, or filled everything, would
// leave bare rectangles on the buttons), and shapes get smoothed edges.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "content/ui/HudIcons.h"
#include "content/ui/IconPainter.h"
#include "content/ui/ScreenIcons.h"
#include "game/mission/GameVocabulary.h"

namespace fc::test {
namespace {

// Checks painted pictures by their raw RGBA bytes. Measure sorts pixels by alpha, and
// ExpectInkAndGround asks ImagePixels for the bytes, because the icon images hold none, and tests
// the counts against shares of the picture's area. The two icon tests run that helper over the
// HUD, weapon and screen pictures, while the last test paints known shapes with IconPainter and
// reads single pixels back.
struct Coverage {
    int opaque = 0;  // alpha above 200
    int clear = 0;   // alpha 0
    int edge = 0;    // in between
};

Coverage Measure(const std::vector<uint8_t>& rgba) {
    Coverage c;
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        const uint8_t a = rgba[i];
        if (a == 0) {
            ++c.clear;
        } else if (a > 200) {
            ++c.opaque;
        } else {
            // Alpha 1 to 200 lands here, so a flat translucent fill counts as edge just like a
            // smoothed rim.
            ++c.edge;
        }
    }
    return c;
}

void ExpectInkAndGround(const std::shared_ptr<const Image>& image, int width, int height) {
    // A failed ASSERT leaves only this helper; the caller's loop goes on to the next picture, and
    // its SCOPED_TRACE tells which one failed.
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    EXPECT_TRUE(image->rgba.empty()) << "no pixels kept on the CPU";
    std::vector<uint8_t> painted;
    ASSERT_NE(ImagePixels(*image, painted), nullptr);
    ASSERT_EQ(painted.size(), static_cast<size_t>(width * height * 4));
    std::vector<uint8_t> again;
    ImagePixels(*image, again);
    EXPECT_TRUE(again == painted) << "painted the same every time";
    const Coverage c = Measure(painted);
    const int pixels = width * height;
    // Integer shares of the area: a 128 by 128 icon has 16384 pixels and needs more than 327
    // opaque and more than 3276 clear.
    EXPECT_GT(c.opaque, pixels / 50) << "something is drawn";
    EXPECT_GT(c.clear, pixels / 5) << "the ground stays clear";
    EXPECT_GT(c.edge, 0) << "edges are smoothed";
}

TEST(HudIcons, EveryIconAndWeaponSilhouetteHasInkAndGround) {
    for (int i = 0; i < static_cast<int>(HudIcon::Count); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        ExpectInkAndGround(HudIconImage(static_cast<HudIcon>(i)), 128, 128);
    }
    const auto& weapons = WeaponIconImages();
    // Guards the indexing below, which uses the enum value as the position in the list.
    ASSERT_EQ(weapons.size(), static_cast<size_t>(kWeaponSlotCount));
    for (WeaponType slot :
         {WeaponType::M1911, WeaponType::ShotGun, WeaponType::MP5, WeaponType::Ak47, WeaponType::M4,
          WeaponType::Sniper, WeaponType::RocketLauncher, WeaponType::Grenade}) {
        SCOPED_TRACE("weapon slot " + std::to_string(static_cast<int>(slot)));
        ExpectInkAndGround(weapons[static_cast<size_t>(slot)], 256, 128);
    }
    EXPECT_FALSE(weapons[0]) << "no picture for the empty slot";
    // Compares pointers, not pixels: both calls must hand back the same image object.
    EXPECT_EQ(HudIconImage(HudIcon::Fire), HudIconImage(HudIcon::Fire)) << "painted once";
}

TEST(ScreenIcons, EveryIconHasInkAndGround) {
    const ScreenIcons& icons = ScreenIconImages();
    const std::shared_ptr<const Image> all[] = {
        icons.star,    icons.coin,  icons.note,  icons.restart, icons.home,
        icons.play,    icons.next,  icons.back,  icons.gear,    icons.video,
        icons.grid,    icons.lock,  icons.power, icons.cart,    icons.target,
        icons.speaker, icons.music, icons.cross, icons.check};
    for (size_t i = 0; i < std::size(all); ++i) {
        SCOPED_TRACE("screen icon " + std::to_string(i));
        ExpectInkAndGround(all[i], 128, 128);
    }
}

TEST(IconPainter, ShapesCoverTheirAreaAndBlendOverEachOther) {
    IconPainter p(100, 100);
    // Positions and radius are fractions of the picture, so 0.3 of 100 pixels is a radius of 30.
    p.Disc({0.5f, 0.5f}, 0.3f, {1.0f, 0.0f, 0.0f, 1.0f});
    p.Box({0.45f, 0.45f}, {0.55f, 0.55f}, {0.0f, 0.0f, 1.0f, 0.5f});
    const auto image = p.Finish();
    auto at = [&](int x, int y) { return &image->rgba[static_cast<size_t>((y * 100 + x) * 4)]; };
    // The box lies wholly inside the disc and adds nothing to the covered area. Rim pixels are
    // partly covered, so they count half.
    const Coverage c = Measure(image->rgba);
    // pi * 30^2 pixels, give or take the smoothed rim.
    EXPECT_NEAR(c.opaque + c.edge / 2, 2827, 120);
    EXPECT_EQ(at(2, 2)[3], 0) << "outside";
    // 20 pixels left of the centre: within the radius of 30, but outside the box, which starts at
    // 45.
    EXPECT_EQ(at(30, 50)[0], 255) << "inside the disc";
    const uint8_t* centre = at(50, 50);
    // Blue at alpha 0.5 over opaque red leaves 0.5 * 255 = 127.5 in both channels; the tolerance
    // of 2 absorbs rounding.
    EXPECT_NEAR(centre[0], 128, 2) << "half blue over red";
    EXPECT_NEAR(centre[2], 128, 2);
    EXPECT_EQ(centre[3], 255);
    IconPainter huge(100000, -5);
    EXPECT_EQ(huge.Finish()->width, 1024) << "sizes are clamped";
    EXPECT_EQ(huge.Finish()->height, 1);
}

}  // namespace
}  // namespace fc::test
