/*
 * Keeps one 0..1 value and lays the handle out from it. Pointer presses and drags go through
 * SetFromPointer into SetValue, so they snap and notify just as code does, while
 * SetValueWithoutNotify and OnEnable change the value silently. The anchors are rewritten in each
 * late update, so a new size or direction shows without a call.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace fc {

float ScrollBar::Snap(float value) const {
    float v = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps >= 2) {
        float steps = static_cast<float>(numberOfSteps - 1);
        // n values leave n - 1 gaps: with 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void ScrollBar::SetValue(float value) {
    float v = Snap(value);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Runs last, so a listener reading Value() gets the new value.
    onValueChanged.Invoke(value_);
}

void ScrollBar::SetValueWithoutNotify(float value) {
    value_ = Snap(value);
    UpdateVisuals();
}

void ScrollBar::OnPointerDown(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void ScrollBar::OnDrag(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void ScrollBar::SetFromPointer(Vec2 windowPoint) {
    float handle = std::clamp(size, 0.0f, 1.0f);
    float t = 0.0f;
    // A handle as long as the bar has no travel, and the division below would be by zero.
    if (handle >= 1.0f || !PointerFractionAlong(GetObject(), direction, windowPoint, t)) return;
    // The handle's centre follows the pointer; its travel is the bar minus its length.
    float v = std::clamp((t - handle * 0.5f) / (1.0f - handle), 0.0f, 1.0f);
    SetValue(SliderReversed(direction) ? 1.0f - v : v);
}

void ScrollBar::OnEnable() {
    value_ = Snap(value_);
    UpdateVisuals();
}

void ScrollBar::OnLateUpdate() {
    UpdateVisuals();
}

void ScrollBar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr) return;
    int axis = SliderAxis(direction);
    float len = std::clamp(size, 0.0f, 1.0f);
    float v = SliderReversed(direction) ? 1.0f - value_ : value_;
    // Size 0.2 at value 0.5 spans 0.4 to 0.6.
    float start = v * (1.0f - len);
    handle->anchorMin[axis] = start;
    handle->anchorMax[axis] = start + len;
}

}  // namespace fc
