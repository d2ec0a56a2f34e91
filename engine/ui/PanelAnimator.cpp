/*
 * Moves one openness value between 0 and 1 and turns it into the panel's position or scale.
 * SetOpen sets the direction, OnUpdate steps the value, and Apply writes the resulting pose. Both
 * poses are derived from the open one captured in OnCreate, so repeated runs don't drift.
 */
#include "engine/ui/PanelAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace fc {

void PanelAnimator::OnCreate() {
    // The layout as built is the open layout.
    if (RectTransform* rt = GetObject().GetComponent<RectTransform>()) {
        openPosition_ = rt->anchoredPosition;
        openScale_ = rt->localScale;
    }
    openness_ = isOpen ? 1.0f : 0.0f;
    Apply();
    if (!isOpen) GetObject().SetActive(false);
}

void PanelAnimator::SetOpen(bool open) {
    isOpen = open;
    if (open && !GetObject().ActiveSelf()) GetObject().SetActive(true);
    if (motion == PanelMotion::Instant || !(duration > 0.0f)) {
        openness_ = open ? 1.0f : 0.0f;
        Apply();
        if (!open) GetObject().SetActive(false);
    }
}

void PanelAnimator::SetBool(const std::string& parameter, bool value) {
    if (parameter == openParameter) SetOpen(value);
}

bool PanelAnimator::GetBool(const std::string& parameter) const {
    return parameter == openParameter && isOpen;
}

void PanelAnimator::OnUpdate() {
    float target = isOpen ? 1.0f : 0.0f;
    if (openness_ != target) {
        const Time& t = GetTime();
        float dt = useUnscaledTime ? t.unscaledFrameTime : t.frameTime;
        float step = duration > 0.0f ? dt / duration : 1.0f;
        // The clamp lands openness_ on exactly 0 or 1, which the equality tests here rely on. With
        // duration 0.25 and dt 0.05 a step is 0.2.
        openness_ = target > openness_ ? std::min(target, openness_ + step)
                                       : std::max(target, openness_ - step);
        Apply();
    }
    if (openness_ == 0.0f && !isOpen) GetObject().SetActive(false);
}

void PanelAnimator::Apply() {
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    if (motion == PanelMotion::Slide) {
        // With closedOffset (0, -1080) and openness_ 0.25 the panel sits 810 units below its open
        // place.
        rt->anchoredPosition = openPosition_ + closedOffset * (1.0f - openness_);
    } else if (motion == PanelMotion::Scale) {
        rt->localScale = openScale_ * openness_;
    }
}

}  // namespace fc
