#pragma once
// An axis-aligned rectangle of the interface: in canvas units with +Y up
// (layout), or in window pixels with +Y down (results for the renderer).

#include "engine/core/Math.h"

namespace fc {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Inclusive of the edges, so a press on a border counts.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace fc
