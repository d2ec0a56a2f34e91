/*
 * Describes each menu icon as a short list of shapes and hands the set out as shared images. A
 * request enters through ScreenIconImages, whose first call runs PaintAll; Icon passes one
 * painting function to IconPainter::OnDemand, so shapes are painted when pixels are wanted and not
 * while the set is built. The painting functions share no state and work in a unit square with y
 * growing downwards. Where neighbouring shapes should read as one they mostly overlap a little,
 * since smoothed edges that merely meet can leave a faint seam.
 */
#include "content/ui/ScreenIcons.h"

#include <cmath>

#include "content/ui/IconPainter.h"

namespace fc {

namespace {

// Width and height are equal, so x runs from 0 to 1 just as y does.
constexpr int kIconPixels = 128;
constexpr Vec4 kInk{1.0f};

void PaintStar(IconPainter& p) {
    constexpr float kPi = 3.14159265f;
    // Angles here rise anticlockwise on screen: the sine is subtracted because y points down, so
    // radius 0.48 at 90 degrees gives (0.5, 0.05), the top tip.
    auto point = [](float radius, float degrees) {
        const float a = degrees * kPi / 180.0f;
        return Vec2(0.5f + radius * std::cos(a), 0.53f - radius * std::sin(a));
    };
    // Twice over, so the seams between the triangles close.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            // Tips stand 72 degrees apart, and the inner corners lie 36 degrees to either side of
            // each: 54 and 126 for the first tip at 90.
            const float tip = 90.0f + 72.0f * static_cast<float>(i);
            p.Triangle(point(0.48f, tip), point(0.2f, tip - 36.0f), point(0.2f, tip + 36.0f), kInk);
            // Fills from the centre to the base of the tip's triangle; the five wedges together
            // make the inner pentagon.
            p.Triangle({0.5f, 0.53f}, point(0.2f, tip - 36.0f), point(0.2f, tip + 36.0f), kInk);
        }
    }
}

void PaintCoin(IconPainter& p) {
    p.Ring({0.5f, 0.5f}, 0.4f, 0.09f, kInk);
    p.Disc({0.5f, 0.5f}, 0.24f, kInk);
}

void PaintBanknote(IconPainter& p) {
    p.Box({0.04f, 0.24f}, {0.96f, 0.3f}, kInk);
    p.Box({0.04f, 0.7f}, {0.96f, 0.76f}, kInk);
    p.Box({0.04f, 0.24f}, {0.1f, 0.76f}, kInk);
    p.Box({0.9f, 0.24f}, {0.96f, 0.76f}, kInk);
    p.Disc({0.5f, 0.5f}, 0.13f, kInk);
}

void PaintRestart(IconPainter& p) {
    // Sweeps 290 degrees clockwise from 110, just past the bottom, over the left, top and right to
    // 400, which is 40 on the next turn. The gap of 70 degrees is at the lower right.
    p.Arc({0.5f, 0.52f}, 0.3f, 0.1f, 110.0f, 400.0f, kInk);
    p.Triangle({0.6f, 0.04f}, {0.92f, 0.2f}, {0.62f, 0.4f}, kInk);
}

void PaintHome(IconPainter& p) {
    p.Triangle({0.04f, 0.5f}, {0.5f, 0.06f}, {0.96f, 0.5f}, kInk);
    // The walls beside the door, and the lintel over it.
    p.Box({0.2f, 0.48f}, {0.41f, 0.94f}, kInk);
    // Starts 0.18 to the right of the first wall's edge (0.41 to 0.59), which leaves the doorway
    // clear.
    p.Box({0.59f, 0.48f}, {0.8f, 0.94f}, kInk);
    p.Box({0.2f, 0.48f}, {0.8f, 0.64f}, kInk);
}

void PaintPlay(IconPainter& p) {
    p.Triangle({0.2f, 0.08f}, {0.92f, 0.5f}, {0.2f, 0.92f}, kInk);
}

void PaintNext(IconPainter& p) {
    p.Triangle({0.04f, 0.12f}, {0.5f, 0.5f}, {0.04f, 0.88f}, kInk);
    // Starts at 0.48, before the first triangle's tip at 0.5, so the two arrows join.
    p.Triangle({0.48f, 0.12f}, {0.96f, 0.5f}, {0.48f, 0.88f}, kInk);
}

void PaintBack(IconPainter& p) {
    p.Triangle({0.06f, 0.5f}, {0.46f, 0.14f}, {0.46f, 0.86f}, kInk);
    p.Box({0.42f, 0.39f}, {0.92f, 0.61f}, kInk, 0.04f);
}

// A wheel with eight teeth round a hole.
void PaintGear(IconPainter& p) {
    constexpr float kPi = 3.14159265f;
    p.Ring({0.5f, 0.5f}, 0.24f, 0.14f, kInk);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // A tooth starts inside the ring's band and its round end adds half the thickness: 0.4 +
        // 0.065 = 0.465 from the centre, still within the picture.
        p.Line(Vec2(0.5f) + dir * 0.3f, Vec2(0.5f) + dir * 0.4f, 0.13f, kInk);
    }
}

void PaintVideo(IconPainter& p) {
    p.Box({0.06f, 0.28f}, {0.66f, 0.72f}, kInk, 0.07f);
    p.Triangle({0.62f, 0.5f}, {0.95f, 0.26f}, {0.95f, 0.74f}, kInk);
}

void PaintGrid(IconPainter& p) {
    p.Box({0.1f, 0.1f}, {0.44f, 0.44f}, kInk, 0.06f);
    p.Box({0.56f, 0.1f}, {0.9f, 0.44f}, kInk, 0.06f);
    p.Box({0.1f, 0.56f}, {0.44f, 0.9f}, kInk, 0.06f);
    p.Box({0.56f, 0.56f}, {0.9f, 0.9f}, kInk, 0.06f);
}

// A padlock: the shackle's arc over the body.
void PaintLock(IconPainter& p) {
    // From 180 to 360 the arc passes 270, the top, so it is the upper half; the two lines carry
    // its ends at x 0.3 and 0.7 down into the body.
    p.Arc({0.5f, 0.4f}, 0.2f, 0.09f, 180.0f, 360.0f, kInk);
    p.Line({0.3f, 0.4f}, {0.3f, 0.5f}, 0.09f, kInk);
    p.Line({0.7f, 0.4f}, {0.7f, 0.5f}, 0.09f, kInk);
    p.Box({0.2f, 0.48f}, {0.8f, 0.92f}, kInk, 0.07f);
}

// A ring open at the top with a bar through the gap.
void PaintPower(IconPainter& p) {
    // 595 is 235 on the next turn, so the gap runs from 235 to 305 degrees, centred on 270, the
    // top.
    p.Arc({0.5f, 0.55f}, 0.32f, 0.1f, 305.0f, 595.0f, kInk);
    p.Line({0.5f, 0.1f}, {0.5f, 0.5f}, 0.11f, kInk);
}

void PaintCart(IconPainter& p) {
    p.Line({0.06f, 0.16f}, {0.2f, 0.16f}, 0.08f, kInk);
    p.Line({0.2f, 0.16f}, {0.3f, 0.66f}, 0.08f, kInk);
    p.Box({0.26f, 0.28f}, {0.9f, 0.58f}, kInk, 0.04f);
    p.Line({0.3f, 0.66f}, {0.84f, 0.66f}, 0.08f, kInk);
    p.Disc({0.36f, 0.84f}, 0.08f, kInk);
    p.Disc({0.78f, 0.84f}, 0.08f, kInk);
}

void PaintTarget(IconPainter& p) {
    p.Ring({0.5f, 0.5f}, 0.38f, 0.08f, kInk);
    p.Ring({0.5f, 0.5f}, 0.2f, 0.08f, kInk);
    p.Disc({0.5f, 0.5f}, 0.07f, kInk);
}

void PaintSpeaker(IconPainter& p) {
    p.Box({0.08f, 0.36f}, {0.3f, 0.64f}, kInk, 0.03f);
    p.Triangle({0.22f, 0.5f}, {0.56f, 0.12f}, {0.56f, 0.88f}, kInk);
    p.Arc({0.56f, 0.5f}, 0.18f, 0.07f, -50.0f, 50.0f, kInk);
    p.Arc({0.56f, 0.5f}, 0.34f, 0.07f, -50.0f, 50.0f, kInk);
}

void PaintMusic(IconPainter& p) {
    p.Disc({0.3f, 0.76f}, 0.14f, kInk);
    p.Disc({0.74f, 0.66f}, 0.14f, kInk);
    p.Line({0.42f, 0.76f}, {0.42f, 0.2f}, 0.07f, kInk);
    p.Line({0.86f, 0.66f}, {0.86f, 0.1f}, 0.07f, kInk);
    // The beam rises by 0.1 from left to right, as the heads do (0.76 to 0.66), so both stems are
    // equally long.
    p.Line({0.42f, 0.2f}, {0.86f, 0.1f}, 0.12f, kInk);
}

void PaintCross(IconPainter& p) {
    p.Line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f, kInk);
    p.Line({0.8f, 0.2f}, {0.2f, 0.8f}, 0.14f, kInk);
}

void PaintCheck(IconPainter& p) {
    p.Line({0.12f, 0.52f}, {0.4f, 0.8f}, 0.14f, kInk);
    p.Line({0.4f, 0.8f}, {0.9f, 0.2f}, 0.14f, kInk);
}

// Takes a plain function pointer, so a painting function can capture nothing that might die before
// a later repaint.
std::shared_ptr<const Image> Icon(void (*shapes)(IconPainter&)) {
    return IconPainter::OnDemand(kIconPixels, kIconPixels, shapes);
}

ScreenIcons PaintAll() {
    ScreenIcons icons;
    icons.star = Icon(PaintStar);
    icons.coin = Icon(PaintCoin);
    icons.note = Icon(PaintBanknote);
    icons.restart = Icon(PaintRestart);
    icons.home = Icon(PaintHome);
    icons.play = Icon(PaintPlay);
    icons.next = Icon(PaintNext);
    icons.back = Icon(PaintBack);
    icons.gear = Icon(PaintGear);
    icons.video = Icon(PaintVideo);
    icons.grid = Icon(PaintGrid);
    icons.lock = Icon(PaintLock);
    icons.power = Icon(PaintPower);
    icons.cart = Icon(PaintCart);
    icons.target = Icon(PaintTarget);
    icons.speaker = Icon(PaintSpeaker);
    icons.music = Icon(PaintMusic);
    icons.cross = Icon(PaintCross);
    icons.check = Icon(PaintCheck);
    return icons;
}

}  // namespace

const ScreenIcons& ScreenIconImages() {
    // A function's static is initialized once, even if several threads arrive together, so the
    // returned reference stays good until the program ends.
    static const ScreenIcons icons = PaintAll();
    return icons;
}

}  // namespace fc
