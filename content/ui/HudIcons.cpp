/*
 * Draws the HUD's icons and weapon silhouettes from simple shapes and hands them out as shared
 * images. Each picture is a function taking an IconPainter, wrapped by IconPainter::OnDemand, so
 * asking for an image paints nothing yet; the function runs when the pixels are wanted.
 * Coordinates are fractions of the picture's height with y growing downwards, so x runs to 1 on an
 * icon and to 2 on a weapon. Shapes blend in call order, so dark details must follow the white
 * they cut into. Button icons are cached one by one, weapons all at once.
 */
#include "content/ui/HudIcons.h"

#include <array>
#include <functional>
#include <utility>

#include "content/ui/IconPainter.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

constexpr int kIconPixels = 128;
const Vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
// Translucent white, for a part that should stand back behind the kInk shapes.
const Vec4 kShade{1.0f, 1.0f, 1.0f, 0.55f};

// The rim's outer edge lies at 0.46 + 0.0175 = 0.4775, just inside the disc's 0.48, so no light
// edge sticks out past the dark ground.
void PaintFace(IconPainter& p) {
    p.Disc({0.5f, 0.5f}, 0.48f, {0.06f, 0.08f, 0.1f, 0.55f});
    p.Ring({0.5f, 0.5f}, 0.46f, 0.035f, {1.0f, 1.0f, 1.0f, 0.75f});
}

// A cartridge standing upright: the round nose and the case below it.
void PaintFire(IconPainter& p) {
    // The line's round cap forms the nose, reaching up to 0.28 - 0.12 = 0.16. Its thickness equals
    // the case's width, 0.38 to 0.62, so the sides run on without a step.
    p.Line({0.5f, 0.28f}, {0.5f, 0.5f}, 0.24f, kInk);
    p.Box({0.38f, 0.5f}, {0.62f, 0.74f}, kInk);
    p.Box({0.35f, 0.74f}, {0.65f, 0.8f}, kInk, 0.01f);
    // Nose and case are the same white, so this dark seam is what tells them apart; it has to be
    // drawn last.
    p.Line({0.38f, 0.5f}, {0.62f, 0.5f}, 0.025f, {0.2f, 0.2f, 0.2f, 1.0f});
}

// A scope's view: the lens ring and its cross hairs.
void PaintZoom(IconPainter& p) {
    p.Ring({0.5f, 0.5f}, 0.27f, 0.07f, kInk);
    // Each hair crosses the ring and stops 0.1 short of the centre, which leaves clear ground
    // around the dot.
    p.Line({0.5f, 0.18f}, {0.5f, 0.4f}, 0.045f, kInk);
    p.Line({0.5f, 0.6f}, {0.5f, 0.82f}, 0.045f, kInk);
    p.Line({0.18f, 0.5f}, {0.4f, 0.5f}, 0.045f, kInk);
    p.Line({0.6f, 0.5f}, {0.82f, 0.5f}, 0.045f, kInk);
    p.Disc({0.5f, 0.5f}, 0.04f, kInk);
}

// A round arrow: most of a circle and its head.
void PaintReload(IconPainter& p) {
    // Angles grow clockwise from the right. The arc covers 290 degrees and leaves a 70 degree gap
    // at the upper right, where the arrow head sits on the -40 degree end.
    p.Arc({0.5f, 0.52f}, 0.24f, 0.08f, -40.0f, 250.0f, kInk);
    p.Triangle({0.62f, 0.14f}, {0.84f, 0.34f}, {0.56f, 0.4f}, kInk);
}

void PaintGrenade(IconPainter& p) {
    p.Disc({0.48f, 0.6f}, 0.24f, kInk);
    p.Box({0.38f, 0.28f}, {0.6f, 0.4f}, kInk, 0.02f);
    p.Line({0.58f, 0.3f}, {0.78f, 0.48f}, 0.06f, kInk);
    p.Ring({0.28f, 0.3f}, 0.08f, 0.035f, kInk);
    // Dark grooves over the finished body; they end inside the disc, so its outline stays whole.
    p.Line({0.44f, 0.48f}, {0.44f, 0.76f}, 0.03f, {0.2f, 0.2f, 0.2f, 1.0f});
    p.Line({0.3f, 0.62f}, {0.66f, 0.62f}, 0.03f, {0.2f, 0.2f, 0.2f, 1.0f});
}

// Direction is 1 for right and -1 for left; other values would also change the size. The two
// directions mirror each other about x = 0.5.
void PaintChevrons(IconPainter& p, float direction) {
    for (float x : {0.36f, 0.6f}) {
        // For x = 0.36 and direction 1 the tip is at 0.47 and the back at 0.25; with -1 they are
        // at 0.53 and 0.75.
        float tip = 0.5f + (x - 0.5f) * direction + 0.11f * direction;
        float back = tip - 0.22f * direction;
        p.Line({back, 0.27f}, {tip, 0.5f}, 0.09f, kInk);
        p.Line({tip, 0.5f}, {back, 0.73f}, 0.09f, kInk);
    }
}

// A camera body with its lens and viewfinder.
void PaintCamera(IconPainter& p) {
    p.Box({0.18f, 0.34f}, {0.82f, 0.74f}, kInk, 0.06f);
    p.Box({0.36f, 0.26f}, {0.58f, 0.36f}, kInk, 0.02f);
    // The dark disc goes over the white body and the smaller white one over that, leaving a dark
    // ring from 0.09 to 0.15 as the lens rim.
    p.Disc({0.5f, 0.54f}, 0.15f, {0.15f, 0.15f, 0.15f, 1.0f});
    p.Disc({0.5f, 0.54f}, 0.09f, kInk);
}

// A soldier crouched behind a wall.
void PaintCover(IconPainter& p) {
    p.Disc({0.56f, 0.3f}, 0.1f, kInk);
    p.Line({0.56f, 0.42f}, {0.56f, 0.6f}, 0.17f, kInk);
    // This dark box is 0.03 larger on each side than the white wall over it, which outlines the
    // wall and separates it from the soldier. Both come after the figure so as to hide its lower
    // part.
    p.Box({0.16f, 0.54f}, {0.84f, 0.82f}, {0.15f, 0.15f, 0.15f, 1.0f}, 0.03f);
    p.Box({0.19f, 0.57f}, {0.81f, 0.79f}, kInk, 0.02f);
    p.Line({0.19f, 0.68f}, {0.81f, 0.68f}, 0.025f, {0.15f, 0.15f, 0.15f, 1.0f});
    // The upper course has one joint and the lower two, staggered as in brickwork.
    p.Line({0.5f, 0.57f}, {0.5f, 0.68f}, 0.025f, {0.15f, 0.15f, 0.15f, 1.0f});
    p.Line({0.34f, 0.68f}, {0.34f, 0.79f}, 0.025f, {0.15f, 0.15f, 0.15f, 1.0f});
    p.Line({0.66f, 0.68f}, {0.66f, 0.79f}, 0.025f, {0.15f, 0.15f, 0.15f, 1.0f});
}

// Forward to the next cover: a running arrow over a low wall.
void PaintNextCover(IconPainter& p) {
    // The shaft's round lower end reaches 0.67, so a gap of 0.03 keeps the arrow clear of the
    // wall.
    p.Line({0.5f, 0.62f}, {0.5f, 0.3f}, 0.1f, kInk);
    p.Triangle({0.27f, 0.36f}, {0.5f, 0.12f}, {0.73f, 0.36f}, kInk);
    p.Box({0.2f, 0.7f}, {0.8f, 0.84f}, kInk, 0.02f);
}

// Out past the cover's edge to one side: the edge and an arrow away from it.
void PaintLean(IconPainter& p, float direction) {
    // Direction is 1 for right and -1 for left. With 1 the edge is at 0.3 and the arrow runs from
    // 0.48 to 0.8; with -1 they are at 0.7 and 0.52 to 0.2.
    float edge = 0.5f - 0.2f * direction;
    p.Box({edge - 0.05f, 0.2f}, {edge + 0.05f, 0.8f}, kShade, 0.02f);
    float tail = 0.5f - 0.02f * direction;
    float head = 0.5f + 0.3f * direction;
    // The shaft stops 0.12 short of the tip, so its round cap stays hidden inside the head.
    p.Line({tail, 0.5f}, {head - 0.12f * direction, 0.5f}, 0.1f, kInk);
    p.Triangle({head, 0.5f}, {head - 0.2f * direction, 0.3f}, {head - 0.2f * direction, 0.7f},
               kInk);
}

void PaintPause(IconPainter& p) {
    p.Box({0.3f, 0.26f}, {0.44f, 0.74f}, kInk, 0.02f);
    p.Box({0.56f, 0.26f}, {0.7f, 0.74f}, kInk, 0.02f);
}

// The medic's cross on a red disc.
void PaintHealth(IconPainter& p) {
    p.Disc({0.5f, 0.5f}, 0.42f, {0.85f, 0.15f, 0.15f, 1.0f});
    p.Box({0.42f, 0.22f}, {0.58f, 0.78f}, kInk, 0.02f);
    p.Box({0.22f, 0.42f}, {0.78f, 0.58f}, kInk, 0.02f);
}

// A skull: the crown, the jaw and two dark eyes.
void PaintKills(IconPainter& p) {
    const Vec4 dark{0.1f, 0.1f, 0.1f, 1.0f};
    p.Disc({0.5f, 0.44f}, 0.3f, kInk);
    p.Box({0.34f, 0.56f}, {0.66f, 0.84f}, kInk, 0.05f);
    p.Disc({0.38f, 0.46f}, 0.085f, dark);
    p.Disc({0.62f, 0.46f}, 0.085f, dark);
    p.Triangle({0.5f, 0.58f}, {0.45f, 0.67f}, {0.55f, 0.67f}, dark);
    // Three slits down to the jaw's lower edge divide it into teeth.
    for (float x : {0.42f, 0.5f, 0.58f}) p.Line({x, 0.74f}, {x, 0.84f}, 0.025f, dark);
}

// Four ticks round a gap and a centre dot, with dark outlines so the
// crosshair reads over sand, snow and sky alike.
void PaintCrosshair(IconPainter& p) {
    const Vec4 outline{0.0f, 0.0f, 0.0f, 0.6f};
    // All the outlines are painted before any white, so no outline can darken a finished tick. The
    // difference in width leaves a dark rim of 0.02, about 2.5 pixels, along each side.
    for (int pass = 0; pass < 2; ++pass) {
        const Vec4& c = pass == 0 ? outline : kInk;
        float w = pass == 0 ? 0.08f : 0.04f;
        p.Line({0.5f, 0.1f}, {0.5f, 0.36f}, w, c);
        p.Line({0.5f, 0.64f}, {0.5f, 0.9f}, w, c);
        p.Line({0.1f, 0.5f}, {0.36f, 0.5f}, w, c);
        p.Line({0.64f, 0.5f}, {0.9f, 0.5f}, w, c);
        p.Disc({0.5f, 0.5f}, pass == 0 ? 0.05f : 0.03f, c);
    }
}

using Painting = std::function<void(IconPainter&)>;

std::shared_ptr<const Image> PaintIcon(Painting paint) {
    return IconPainter::OnDemand(kIconPixels, kIconPixels, std::move(paint));
}

// Maps each icon to its painting. Mirrored pairs share one function, and a lambda fixes the
// direction, because a Painting takes only the painter.
Painting PaintingOf(HudIcon icon) {
    switch (icon) {
        case HudIcon::ButtonFace:
            return PaintFace;
        case HudIcon::Fire:
            return PaintFire;
        case HudIcon::Zoom:
            return PaintZoom;
        case HudIcon::Reload:
            return PaintReload;
        case HudIcon::Grenade:
            return PaintGrenade;
        case HudIcon::NextWeapon:
            return [](IconPainter& p) { PaintChevrons(p, 1.0f); };
        case HudIcon::PrevWeapon:
            return [](IconPainter& p) { PaintChevrons(p, -1.0f); };
        case HudIcon::CameraMode:
            return PaintCamera;
        case HudIcon::Cover:
            return PaintCover;
        case HudIcon::NextCover:
            return PaintNextCover;
        case HudIcon::LeanLeft:
            return [](IconPainter& p) { PaintLean(p, -1.0f); };
        case HudIcon::LeanRight:
            return [](IconPainter& p) { PaintLean(p, 1.0f); };
        case HudIcon::Pause:
            return PaintPause;
        case HudIcon::Health:
            return PaintHealth;
        case HudIcon::Kills:
            return PaintKills;
        case HudIcon::Crosshair:
            return PaintCrosshair;
        case HudIcon::Count:
            break;
    }
    // Count names no picture; an empty painting keeps the result callable.
    return [](IconPainter&) {};
}

// ---------------------------------------------------------------- weapons
// Silhouettes facing right on a 2 x 1 picture: stock at the left, muzzle at the right.

void PaintPistol(IconPainter& p) {
    p.Box({0.5f, 0.22f}, {1.56f, 0.44f}, kInk, 0.03f);    // slide
    p.Line({0.66f, 0.42f}, {0.58f, 0.86f}, 0.24f, kInk);  // grip
    // The guard's top overlaps the slide's lower edge by 0.02, so the two read as one piece.
    p.Ring({0.98f, 0.52f}, 0.08f, 0.04f, kInk);           // trigger guard
}

// The common rifle body; `barrelEnd` where the barrel stops, `stockStart` where the stock begins.
void PaintRifleBody(IconPainter& p, float stockStart, float barrelEnd) {
    p.Box({0.6f, 0.38f}, {1.3f, 0.52f}, kInk, 0.02f);         // receiver
    p.Line({1.28f, 0.43f}, {barrelEnd, 0.43f}, 0.05f, kInk);  // barrel
    // The stock tapers towards the receiver and overlaps it by 0.02, which leaves no seam between
    // them.
    p.Triangle({stockStart, 0.42f}, {0.62f, 0.4f}, {0.62f, 0.52f}, kInk);
    p.Box({stockStart, 0.42f}, {stockStart + 0.08f, 0.62f}, kInk, 0.02f);
    p.Line({0.74f, 0.52f}, {0.68f, 0.72f}, 0.08f, kInk);  // grip
}

void PaintShotgun(IconPainter& p) {
    PaintRifleBody(p, 0.14f, 1.86f);
    // The barrel ends at y = 0.455 and the tube starts at 0.465, so a thin gap shows between them.
    p.Line({1.3f, 0.5f}, {1.74f, 0.5f}, 0.07f, kInk);  // magazine tube
    p.Box({1.4f, 0.46f}, {1.6f, 0.58f}, kInk, 0.03f);  // pump
}

void PaintMp5(IconPainter& p) {
    PaintRifleBody(p, 0.32f, 1.6f);
    p.Line({1.02f, 0.52f}, {1.08f, 0.8f}, 0.07f, kInk);  // straight magazine
    p.Box({1.3f, 0.38f}, {1.46f, 0.5f}, kInk, 0.02f);
}

void PaintAk47(IconPainter& p) {
    PaintRifleBody(p, 0.16f, 1.84f);
    // Two straight pieces, the second leaning further forward, suggest the curve; their round caps
    // close the joint at (1.1, 0.68).
    p.Line({1.04f, 0.52f}, {1.1f, 0.68f}, 0.08f, kInk);  // curved magazine
    p.Line({1.1f, 0.68f}, {1.2f, 0.82f}, 0.08f, kInk);
    p.Box({1.3f, 0.36f}, {1.56f, 0.5f}, kInk, 0.02f);  // handguard
}

void PaintM4(IconPainter& p) {
    PaintRifleBody(p, 0.18f, 1.82f);
    p.Line({1.04f, 0.52f}, {1.1f, 0.76f}, 0.08f, kInk);
    p.Box({0.84f, 0.28f}, {1.2f, 0.34f}, kInk, 0.02f);  // carry handle
    // The two posts carry the handle over the receiver, with a gap of 0.04 showing between them.
    p.Line({0.88f, 0.3f}, {0.88f, 0.38f}, 0.04f, kInk);
    p.Line({1.16f, 0.3f}, {1.16f, 0.38f}, 0.04f, kInk);
    p.Box({1.3f, 0.36f}, {1.6f, 0.5f}, kInk, 0.02f);
}

void PaintSniper(IconPainter& p) {
    PaintRifleBody(p, 0.08f, 1.94f);
    p.Box({0.78f, 0.24f}, {1.22f, 0.32f}, kInk, 0.03f);  // scope
    // Taller boxes at both ends give the scope its flared eyepiece and lens.
    p.Box({0.74f, 0.22f}, {0.82f, 0.34f}, kInk, 0.02f);
    p.Box({1.18f, 0.21f}, {1.28f, 0.35f}, kInk, 0.02f);
    p.Line({1.0f, 0.32f}, {1.0f, 0.38f}, 0.04f, kInk);
    p.Line({1.6f, 0.46f}, {1.54f, 0.66f}, 0.025f, kInk);  // bipod
    p.Line({1.6f, 0.46f}, {1.68f, 0.66f}, 0.025f, kInk);
}

void PaintRocketLauncher(IconPainter& p) {
    p.Line({0.22f, 0.44f}, {1.46f, 0.44f}, 0.14f, kInk);               // tube
    p.Triangle({1.46f, 0.34f}, {1.86f, 0.44f}, {1.46f, 0.54f}, kInk);  // warhead
    p.Box({0.14f, 0.34f}, {0.26f, 0.54f}, kInk, 0.02f);
    p.Line({0.8f, 0.5f}, {0.76f, 0.72f}, 0.07f, kInk);
    p.Line({1.04f, 0.5f}, {1.0f, 0.68f}, 0.07f, kInk);
    p.Box({0.86f, 0.28f}, {1.02f, 0.36f}, kInk, 0.02f);  // sight
}

// The figure of PaintGrenade re-centred for the double-width picture, without the grooves.
void PaintWideGrenade(IconPainter& p) {
    p.Disc({1.0f, 0.58f}, 0.26f, kInk);
    p.Box({0.88f, 0.22f}, {1.12f, 0.36f}, kInk, 0.02f);
    p.Line({1.1f, 0.24f}, {1.32f, 0.46f}, 0.06f, kInk);
    p.Ring({0.78f, 0.26f}, 0.08f, 0.035f, kInk);
}

std::shared_ptr<const Image> PaintWeapon(void (*paint)(IconPainter&)) {
    return IconPainter::OnDemand(2 * kIconPixels, kIconPixels, paint);
}

std::vector<std::shared_ptr<const Image>> PaintWeapons() {
    // Slots that put does not fill stay null, so users of the list must check an entry before
    // drawing it. The index is not checked: each slot passed to put must lie below
    // kWeaponSlotCount.
    std::vector<std::shared_ptr<const Image>> icons(static_cast<size_t>(kWeaponSlotCount));
    auto put = [&icons](WeaponType slot, void (*paint)(IconPainter&)) {
        icons[static_cast<size_t>(slot)] = PaintWeapon(paint);
    };
    put(WeaponType::M1911, PaintPistol);
    put(WeaponType::ShotGun, PaintShotgun);
    put(WeaponType::MP5, PaintMp5);
    put(WeaponType::Ak47, PaintAk47);
    put(WeaponType::M4, PaintM4);
    put(WeaponType::Sniper, PaintSniper);
    put(WeaponType::RocketLauncher, PaintRocketLauncher);
    put(WeaponType::Grenade, PaintWideGrenade);
    return icons;
}

}  // namespace

// Returns the same shared image on every call for an icon, and null for Count or a value beyond
// it. The cache is filled without a lock, so calls belong on one thread.
std::shared_ptr<const Image> HudIconImage(HudIcon icon) {
    static std::array<std::shared_ptr<const Image>, static_cast<size_t>(HudIcon::Count)> cache;
    size_t i = static_cast<size_t>(icon);
    if (i >= cache.size()) return nullptr;
    if (!cache[i]) cache[i] = PaintIcon(PaintingOf(icon));
    return cache[i];
}

// The first call builds the whole list; the reference stays valid for the rest of the run.
const std::vector<std::shared_ptr<const Image>>& WeaponIconImages() {
    static const std::vector<std::shared_ptr<const Image>> icons = PaintWeapons();
    return icons;
}

}  // namespace fc
