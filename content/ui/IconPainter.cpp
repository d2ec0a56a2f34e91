/*
 * Paints smooth-edged shapes into an RGBA picture on the CPU. Each shape gives Paint a bounding
 * box and a function for the signed distance to its outline, negative inside; Paint turns that
 * distance into pixel coverage and Blend lays the colour over what is there. Finish returns a copy
 * of the pixels, while OnDemand returns an image that holds only a recipe and runs it on a new
 * painter each time. Shapes use units of the picture's height, so they look alike at any size.
 */
#include "content/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace fc {

namespace {
constexpr int kMaxSide = 1024;
constexpr float kPi = 3.14159265358979f;

// The projection of p is clamped to the segment's ends. When a equals b it falls back to the
// distance to that point instead of dividing by zero, so such a Line paints a dot.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

IconPainter::IconPainter(int width, int height) {
    image_.width = std::clamp(width, 1, kMaxSide);
    image_.height = std::clamp(height, 1, kMaxSide);
    image_.rgba.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 4u,
                       0);
    image_.version = 1;
    // Both axes scale by the height, which keeps circles round: a 256 x 128 picture spans 2 by 1
    // units.
    scale_ = static_cast<float>(image_.height);
}

template <class Distance>
void IconPainter::Paint(Vec2 min, Vec2 max, Vec4 colour, Distance distance) {
    // One pixel of margin so the smoothed edge is painted whole.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x * scale_)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(min.y * scale_)) - 1);
    // The last column and row are included. A shape wholly outside the picture gives an empty
    // range, and one partly outside is cut at the edge.
    int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(max.x * scale_)) + 1);
    int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(max.y * scale_)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distances are measured from the pixel's centre: an outline right through it gives
            // coverage 0.5, and half a pixel further in gives 1.
            Vec2 p((static_cast<float>(x) + 0.5f) / scale_,
                   (static_cast<float>(y) + 0.5f) / scale_);
            // Coverage falls from 1 to 0 across one pixel at the edge.
            float coverage = std::clamp(0.5f - distance(p) * scale_, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, colour, coverage);
        }
    }
}

// Lays colour over the pixel with alpha kept separate from the colour channels. Half-opaque white
// on an empty pixel gives full white with alpha 128, not grey.
void IconPainter::Blend(int x, int y, Vec4 colour, float coverage) {
    uint8_t* px = &image_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) +
                                static_cast<size_t>(x)) *
                               4u];
    float a = std::clamp(colour.w, 0.0f, 1.0f) * coverage;
    float dstA = px[3] / 255.0f;
    float outA = a + dstA * (1.0f - a);
    // Guards the division by outA below.
    if (outA <= 0.0f) return;
    for (int c = 0; c < 3; ++c) {
        float src = std::clamp(colour[c], 0.0f, 1.0f);
        float dst = px[c] / 255.0f;
        float out = (src * a + dst * dstA * (1.0f - a)) / outA;
        px[c] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }
    px[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
}

void IconPainter::Disc(Vec2 centre, float radius, Vec4 colour) {
    Paint(centre - Vec2(radius), centre + Vec2(radius), colour,
          [&](Vec2 p) { return glm::length(p - centre) - radius; });
}

// The radius runs to the middle of the band, so half the thickness lies on each side of it.
void IconPainter::Ring(Vec2 centre, float radius, float thickness, Vec4 colour) {
    float outer = radius + thickness * 0.5f;
    Paint(centre - Vec2(outer), centre + Vec2(outer), colour,
          [&](Vec2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; });
}

// Expects toDegrees to be at least fromDegrees and at most a full turn beyond it.
void IconPainter::Arc(Vec2 centre, float radius, float thickness, float fromDegrees,
                      float toDegrees, Vec4 colour) {
    float outer = radius + thickness * 0.5f;
    float from = fromDegrees * kPi / 180.0f;
    float span = (toDegrees - fromDegrees) * kPi / 180.0f;
    Paint(centre - Vec2(outer), centre + Vec2(outer), colour, [&](Vec2 p) {
        Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) - from;
        // Wraps the angle into one turn counted from the start. For an arc from -40 to 250, a
        // point at -30 becomes 10 and is painted; one at -100 becomes 300, past the span of 290.
        angle -= 2.0f * kPi * std::floor(angle / (2.0f * kPi));
        if (angle > span) return 1.0f;  // outside the arc's angles: not painted
        return std::fabs(glm::length(d) - radius) - thickness * 0.5f;
    });
}

void IconPainter::Box(Vec2 min, Vec2 max, Vec4 colour, float cornerRadius) {
    Vec2 centre = (min + max) * 0.5f;
    // The core is shrunk by the corner radius and the distance below grown back by it, which
    // rounds the corners while the sides stay in place. The radius should not exceed half the
    // shorter side.
    Vec2 half = (max - min) * 0.5f - Vec2(cornerRadius);
    Paint(min, max, colour, [&](Vec2 p) {
        Vec2 q = glm::abs(p - centre) - half;
        float outside = glm::length(glm::max(q, Vec2(0.0f)));
        // Outside the core the first term counts; inside it is 0 and the second gives the negative
        // depth to the nearest side.
        return outside + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    });
}

// Round caps reach half the thickness beyond a and b, so joined lines leave no notch.
void IconPainter::Line(Vec2 a, Vec2 b, float thickness, Vec4 colour) {
    float r = thickness * 0.5f;
    Paint(glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r), colour,
          [&](Vec2 p) { return SegmentDistance(p, a, b) - r; });
}

void IconPainter::Triangle(Vec2 a, Vec2 b, Vec2 c, Vec4 colour) {
    // The sign of the area lets the corners come in either order.
    float winding = Cross(b - a, c - a) >= 0.0f ? 1.0f : -1.0f;
    Paint(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), colour, [&](Vec2 p) {
        float d = std::min(SegmentDistance(p, a, b),
                           std::min(SegmentDistance(p, b, c), SegmentDistance(p, c, a)));
        bool inside = Cross(b - a, p - a) * winding >= 0.0f &&
                      Cross(c - b, p - b) * winding >= 0.0f &&
                      Cross(a - c, p - c) * winding >= 0.0f;
        return inside ? -d : d;
    });
}

std::shared_ptr<const Image> IconPainter::Finish() const {
    return std::make_shared<Image>(image_);
}

std::shared_ptr<const Image> IconPainter::OnDemand(int width, int height,
                                                   std::function<void(IconPainter&)> shapes) {
    // The size is clamped as in the constructor, so it matches the buffer painted later.
    auto image = std::make_shared<Image>();
    image->width = std::clamp(width, 1, kMaxSide);
    image->height = std::clamp(height, 1, kMaxSide);
    image->version = 1;
    // Painted afresh for each upload: the pixels of the interface's dozens of
    // pictures would otherwise stay on the CPU beside their GPU copies.
    image->paint = [width, height, shapes = std::move(shapes)](std::vector<uint8_t>& out) {
        IconPainter painter(width, height);
        if (shapes) shapes(painter);
        out = std::move(painter.image_.rgba);
    };
    return image;
}

}  // namespace fc
