#include "content/ui/ScreenIcons.h"

#include <cmath>

#include "content/ui/IconPainter.h"

namespace fc {

namespace {

constexpr int kIconPixels = 128;
constexpr Vec4 kInk{1.0f};

std::shared_ptr<const Image> PaintStar() {
    IconPainter p(kIconPixels, kIconPixels);
    constexpr float kPi = 3.14159265f;
    auto point = [](float radius, float degrees) {
        const float a = degrees * kPi / 180.0f;
        return Vec2(0.5f + radius * std::cos(a), 0.53f - radius * std::sin(a));
    };
    // Twice over, so the seams between the triangles close.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            const float tip = 90.0f + 72.0f * static_cast<float>(i);
            p.Triangle(point(0.48f, tip), point(0.2f, tip - 36.0f), point(0.2f, tip + 36.0f), kInk);
            p.Triangle({0.5f, 0.53f}, point(0.2f, tip - 36.0f), point(0.2f, tip + 36.0f), kInk);
        }
    }
    return p.Finish();
}

std::shared_ptr<const Image> PaintCoin() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Ring({0.5f, 0.5f}, 0.4f, 0.09f, kInk);
    p.Disc({0.5f, 0.5f}, 0.24f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintBanknote() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Box({0.04f, 0.24f}, {0.96f, 0.3f}, kInk);
    p.Box({0.04f, 0.7f}, {0.96f, 0.76f}, kInk);
    p.Box({0.04f, 0.24f}, {0.1f, 0.76f}, kInk);
    p.Box({0.9f, 0.24f}, {0.96f, 0.76f}, kInk);
    p.Disc({0.5f, 0.5f}, 0.13f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintRestart() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Arc({0.5f, 0.52f}, 0.3f, 0.1f, 110.0f, 400.0f, kInk);
    p.Triangle({0.6f, 0.04f}, {0.92f, 0.2f}, {0.62f, 0.4f}, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintHome() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Triangle({0.04f, 0.5f}, {0.5f, 0.06f}, {0.96f, 0.5f}, kInk);
    // The walls beside the door, and the lintel over it.
    p.Box({0.2f, 0.48f}, {0.41f, 0.94f}, kInk);
    p.Box({0.59f, 0.48f}, {0.8f, 0.94f}, kInk);
    p.Box({0.2f, 0.48f}, {0.8f, 0.64f}, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintPlay() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Triangle({0.2f, 0.08f}, {0.92f, 0.5f}, {0.2f, 0.92f}, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintNext() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Triangle({0.04f, 0.12f}, {0.5f, 0.5f}, {0.04f, 0.88f}, kInk);
    p.Triangle({0.48f, 0.12f}, {0.96f, 0.5f}, {0.48f, 0.88f}, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintBack() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Triangle({0.06f, 0.5f}, {0.46f, 0.14f}, {0.46f, 0.86f}, kInk);
    p.Box({0.42f, 0.39f}, {0.92f, 0.61f}, kInk, 0.04f);
    return p.Finish();
}

// A wheel with eight teeth round a hole.
std::shared_ptr<const Image> PaintGear() {
    IconPainter p(kIconPixels, kIconPixels);
    constexpr float kPi = 3.14159265f;
    p.Ring({0.5f, 0.5f}, 0.24f, 0.14f, kInk);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        p.Line(Vec2(0.5f) + dir * 0.3f, Vec2(0.5f) + dir * 0.4f, 0.13f, kInk);
    }
    return p.Finish();
}

std::shared_ptr<const Image> PaintVideo() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Box({0.06f, 0.28f}, {0.66f, 0.72f}, kInk, 0.07f);
    p.Triangle({0.62f, 0.5f}, {0.95f, 0.26f}, {0.95f, 0.74f}, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintGrid() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Box({0.1f, 0.1f}, {0.44f, 0.44f}, kInk, 0.06f);
    p.Box({0.56f, 0.1f}, {0.9f, 0.44f}, kInk, 0.06f);
    p.Box({0.1f, 0.56f}, {0.44f, 0.9f}, kInk, 0.06f);
    p.Box({0.56f, 0.56f}, {0.9f, 0.9f}, kInk, 0.06f);
    return p.Finish();
}

// A padlock: the shackle's arc over the body.
std::shared_ptr<const Image> PaintLock() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Arc({0.5f, 0.4f}, 0.2f, 0.09f, 180.0f, 360.0f, kInk);
    p.Line({0.3f, 0.4f}, {0.3f, 0.5f}, 0.09f, kInk);
    p.Line({0.7f, 0.4f}, {0.7f, 0.5f}, 0.09f, kInk);
    p.Box({0.2f, 0.48f}, {0.8f, 0.92f}, kInk, 0.07f);
    return p.Finish();
}

// A ring open at the top with a bar through the gap.
std::shared_ptr<const Image> PaintPower() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Arc({0.5f, 0.55f}, 0.32f, 0.1f, 305.0f, 595.0f, kInk);
    p.Line({0.5f, 0.1f}, {0.5f, 0.5f}, 0.11f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintCart() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Line({0.06f, 0.16f}, {0.2f, 0.16f}, 0.08f, kInk);
    p.Line({0.2f, 0.16f}, {0.3f, 0.66f}, 0.08f, kInk);
    p.Box({0.26f, 0.28f}, {0.9f, 0.58f}, kInk, 0.04f);
    p.Line({0.3f, 0.66f}, {0.84f, 0.66f}, 0.08f, kInk);
    p.Disc({0.36f, 0.84f}, 0.08f, kInk);
    p.Disc({0.78f, 0.84f}, 0.08f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintTarget() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Ring({0.5f, 0.5f}, 0.38f, 0.08f, kInk);
    p.Ring({0.5f, 0.5f}, 0.2f, 0.08f, kInk);
    p.Disc({0.5f, 0.5f}, 0.07f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintSpeaker() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Box({0.08f, 0.36f}, {0.3f, 0.64f}, kInk, 0.03f);
    p.Triangle({0.22f, 0.5f}, {0.56f, 0.12f}, {0.56f, 0.88f}, kInk);
    p.Arc({0.56f, 0.5f}, 0.18f, 0.07f, -50.0f, 50.0f, kInk);
    p.Arc({0.56f, 0.5f}, 0.34f, 0.07f, -50.0f, 50.0f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintMusic() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Disc({0.3f, 0.76f}, 0.14f, kInk);
    p.Disc({0.74f, 0.66f}, 0.14f, kInk);
    p.Line({0.42f, 0.76f}, {0.42f, 0.2f}, 0.07f, kInk);
    p.Line({0.86f, 0.66f}, {0.86f, 0.1f}, 0.07f, kInk);
    p.Line({0.42f, 0.2f}, {0.86f, 0.1f}, 0.12f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintCross() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f, kInk);
    p.Line({0.8f, 0.2f}, {0.2f, 0.8f}, 0.14f, kInk);
    return p.Finish();
}

std::shared_ptr<const Image> PaintCheck() {
    IconPainter p(kIconPixels, kIconPixels);
    p.Line({0.12f, 0.52f}, {0.4f, 0.8f}, 0.14f, kInk);
    p.Line({0.4f, 0.8f}, {0.9f, 0.2f}, 0.14f, kInk);
    return p.Finish();
}

ScreenIcons PaintAll() {
    ScreenIcons icons;
    icons.star = PaintStar();
    icons.coin = PaintCoin();
    icons.note = PaintBanknote();
    icons.restart = PaintRestart();
    icons.home = PaintHome();
    icons.play = PaintPlay();
    icons.next = PaintNext();
    icons.back = PaintBack();
    icons.gear = PaintGear();
    icons.video = PaintVideo();
    icons.grid = PaintGrid();
    icons.lock = PaintLock();
    icons.power = PaintPower();
    icons.cart = PaintCart();
    icons.target = PaintTarget();
    icons.speaker = PaintSpeaker();
    icons.music = PaintMusic();
    icons.cross = PaintCross();
    icons.check = PaintCheck();
    return icons;
}

}  // namespace

const ScreenIcons& ScreenIconImages() {
    static const ScreenIcons icons = PaintAll();
    return icons;
}

}  // namespace fc
