#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiBatcher.h"

namespace fc {

namespace {

constexpr float kTwoPi = 6.28318530718f;
const UiRect kFullUv{{0.0f, 0.0f}, {1.0f, 1.0f}};

// Picture coordinates of a layout point (v runs down the picture, layout y up).
Vec2 UvOf(const UiRect& rect, Vec2 p) {
    Vec2 size = rect.Size();
    Vec2 t = (p - rect.min) / glm::max(size, Vec2(1e-6f));
    return {t.x, 1.0f - t.y};
}

// Where the ray from the rect's centre at `angle` (radians, 0 = right,
// counter-clockwise) leaves the rect.
Vec2 EdgePoint(const UiRect& rect, float angle) {
    Vec2 c = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    Vec2 dir(std::cos(angle), std::sin(angle));
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return c + dir * std::min(tx, ty);
}

float OriginAngle(int origin) {
    switch (origin) {
        case 1:
            return 0.0f;  // right
        case 2:
            return kTwoPi * 0.25f;  // top
        case 3:
            return kTwoPi * 0.5f;  // left
        default:
            return kTwoPi * 0.75f;  // bottom
    }
}

}  // namespace

void UiImage::Draw(UiBatcher& batcher, const UiRect& rect) const {
    batcher.Keep(sprite);
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == ImageType::Simple || amount >= 1.0f) {
        batcher.AddQuad(rect, kFullUv, DrawColor(), sprite.get());
        return;
    }
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadialFill(batcher, rect, amount);
    } else {
        DrawLinearFill(batcher, rect, amount);
    }
}

void UiImage::DrawLinearFill(UiBatcher& batcher, const UiRect& rect, float amount) const {
    UiRect part = rect;
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float length = rect.Size()[axis] * amount;
    if (fillOrigin == 1) {
        part.min[axis] = rect.max[axis] - length;
    } else {
        part.max[axis] = rect.min[axis] + length;
    }
    // The picture is cut, not squeezed: the shown part keeps its texels.
    Vec2 a = UvOf(rect, part.min);
    Vec2 b = UvOf(rect, part.max);
    UiRect uv{{a.x, b.y}, {b.x, a.y}};
    batcher.AddQuad(part, uv, DrawColor(), sprite.get());
}

void UiImage::DrawRadialFill(UiBatcher& batcher, const UiRect& rect, float amount) const {
    // Break the sweep at the rect's corners: between two breaks the edge is
    // straight, so one triangle per stretch covers it exactly.
    float start = OriginAngle(fillOrigin);
    float sweep = amount * kTwoPi * (fillClockwise ? -1.0f : 1.0f);
    Vec2 half = rect.Size() * 0.5f;
    float cornerBase = std::atan2(half.y, half.x);
    std::array<float, 4> corners{cornerBase, kTwoPi * 0.5f - cornerBase, kTwoPi * 0.5f + cornerBase,
                                 kTwoPi - cornerBase};
    std::array<float, 6> breaks{};
    size_t count = 0;
    breaks[count++] = 0.0f;
    // Corner offsets from the start, measured along the sweep's direction.
    std::array<float, 4> offsets{};
    for (size_t i = 0; i < corners.size(); ++i) {
        float d = fillClockwise ? start - corners[i] : corners[i] - start;
        d = std::fmod(d, kTwoPi);
        if (d < 0.0f) d += kTwoPi;
        offsets[i] = d;
    }
    std::sort(offsets.begin(), offsets.end());
    for (float d : offsets) {
        if (d > 0.0f && d < std::abs(sweep)) breaks[count++] = d;
    }
    breaks[count++] = std::abs(sweep);
    float sign = fillClockwise ? -1.0f : 1.0f;
    Vec2 c = rect.Center();
    Vec4 col = DrawColor();
    for (size_t i = 0; i + 1 < count; ++i) {
        Vec2 p0 = EdgePoint(rect, start + sign * breaks[i]);
        Vec2 p1 = EdgePoint(rect, start + sign * breaks[i + 1]);
        Vec2 pts[3] = {c, p0, p1};
        Vec2 uvs[3] = {UvOf(rect, c), UvOf(rect, p0), UvOf(rect, p1)};
        batcher.AddTriangle(pts, uvs, col, sprite.get());
    }
}

}  // namespace fc
