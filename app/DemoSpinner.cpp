/*
 * Turns its object each frame; the new turn multiplies from the left, keeping the axis the
 * world's.
 */
#include "app/DemoSpinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace fc {

void DemoSpinner::OnUpdate() {
    Transform& t = GetTransform();
    t.SetRotation(AngleAxis(degreesPerSecond * GetTime().frameTime, kUp) * t.Rotation());
}

}  // namespace fc
