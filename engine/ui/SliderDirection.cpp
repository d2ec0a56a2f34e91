/*
 * Turns a window point into a fraction along an element's rect, for the pointer handling of Slider
 * and ScrollBar.
 */
#include "engine/ui/SliderDirection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace fc {

bool PointerFractionAlong(const GameObject& object, SliderDirection d, Vec2 windowPoint,
                          float& fraction) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    Vec2 local;
    if (rt == nullptr || !rt->WindowToLocal(windowPoint, local)) return false;
    int axis = SliderAxis(d);
    const UiRect& r = rt->LocalRect();
    float length = r.Size()[axis];
    if (!(length > 0.0f)) return false;
    // A point 30 units into a 120-unit rect gives 0.25.
    fraction = (local[axis] - r.min[axis]) / length;
    return true;
}

}  // namespace fc
