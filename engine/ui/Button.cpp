/*
 * Turns pointer events into press, hold, release and click events. heldBy_ lists the pointers that
 * are down: the first to arrive fires the press and the last to leave the release, so lifting one
 * of two fires nothing. Each release arms a click for its own pointer, so OnPointerUp must come
 * before OnPointerClick.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace fc {

void Button::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    if (std::find(heldBy_.begin(), heldBy_.end(), e.pointerId) != heldBy_.end()) return;
    heldBy_.push_back(e.pointerId);
    ApplyTint();
    if (heldBy_.size() > 1) return;
    onPress.Invoke();
    onHold.Invoke(true);
}

void Button::OnPointerUp(const PointerEventData& e) {
    auto it = std::find(heldBy_.begin(), heldBy_.end(), e.pointerId);
    if (it == heldBy_.end()) return;
    heldBy_.erase(it);
    clickPointer_ = e.pointerId;
    clickArmed_ = true;
    ApplyTint();
    if (!heldBy_.empty()) return;
    onRelease.Invoke();
    onHold.Invoke(false);
}

void Button::OnPointerClick(const PointerEventData& e) {
    bool armed = clickArmed_ && clickPointer_ == e.pointerId;
    // Disarmed whether or not the pointer matches, so one release yields at most one click.
    clickArmed_ = false;
    if (armed && interactable) onClick.Invoke();
}

void Button::OnEnable() {
    ApplyTint();
}

// The designer may flip `interactable` at any time; the tint follows.
void Button::OnLateUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    // A hold button hidden under a finger must not stay held.
    ReleaseAll();
    ApplyTint();
}

void Button::ReleaseAll() {
    clickArmed_ = false;
    if (heldBy_.empty()) return;
    // Emptied before the handlers run, so they see IsHeld() as false and a nested call returns
    // early instead of releasing twice.
    heldBy_.clear();
    onRelease.Invoke();
    onHold.Invoke(false);
}

void Button::ApplyTint() {
    Graphic* g = GetObject().GetComponent<Graphic>();
    if (g == nullptr) return;
    if (!interactable) {
        g->SetStateTint(disabledTint);
    } else {
        g->SetStateTint(IsHeld() ? pressedTint : normalTint);
    }
}

}  // namespace fc
