#pragma once
// A 2D scale-and-offset map, p' = p * scale + offset: how interface elements
// go from their own layout space to the canvas and to window pixels. No
// rotation: interface elements are never turned.

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace fc {

struct Affine2 {
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};

    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    // This map after `inner`: (this ∘ inner)(p) = Apply(inner.Apply(p)).
    Affine2 After(const Affine2& inner) const {
        return {scale * inner.scale, scale * inner.offset + offset};
    }
    // False when a scale is zero (a collapsed element has no inverse).
    bool Invert(Affine2& out) const {
        if (scale.x == 0.0f || scale.y == 0.0f) return false;
        out.scale = 1.0f / scale;
        out.offset = -offset / scale;
        return true;
    }
    // The image of a rectangle, sorted so min <= max on both axes.
    UiRect ApplyRect(const UiRect& r) const {
        Vec2 a = Apply(r.min);
        Vec2 b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace fc
