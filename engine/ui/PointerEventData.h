#pragma once
// One pointer event as an interface element receives it. Positions and
// deltas are window pixels with the origin at the top left, +Y down, as in
// InputState; DeltaUp() gives the delta with +Y up for look and turn code.

#include <cstdint>

#include "engine/core/Math.h"

namespace fc {

struct PointerEventData {
    int64_t pointerId = 0;
    Vec2 position{0.0f};       // window pixels
    Vec2 delta{0.0f};          // pixels moved since this pointer's previous event
    Vec2 pressPosition{0.0f};  // where this pointer went down
    bool dragging = false;     // a drag has begun for this pointer

    Vec2 DeltaUp() const { return Vec2(delta.x, -delta.y); }
};

}  // namespace fc
