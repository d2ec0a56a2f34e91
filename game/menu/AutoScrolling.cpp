#include "game/menu/AutoScrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fc {

void AutoScrolling::OnEnable() {
    n = static_cast<float>(count) - 1.0f;
    // 1 / 0 is written out: an endless step is meant, and clamping tames it.
    const float perItem = n != 0.0f ? 1.0f / n : std::numeric_limits<float>::infinity();
    ScrollSteps = scrollsteps + perItem;
    if (IsAutoScroll) InvokeAutoNext();
}

void AutoScrolling::OnUpdate() {
    if (!ButtonClicked) return;
    if (fc::ScrollBar* bar = ScrollBar.Get()) {
        const float value = bar->Value();
        bar->SetValue(value + (k - value) * kGlideShare);
    }
}

// k stays a finite 0..1: k + inf clamps to 1, k - inf to 0, and a step that
// is not a number (inf - inf in ScrollSteps) is dropped.
void AutoScrolling::StepTarget(float by) {
    const float next = k + by;
    if (std::isnan(next)) return;
    k = std::clamp(next, 0.0f, 1.0f);
}

void AutoScrolling::NextButton() {
    StepTarget(ScrollSteps);
    ButtonClicked = true;
}

void AutoScrolling::PreviousButton() {
    StepTarget(-ScrollSteps);
    ButtonClicked = true;
}

void AutoScrolling::ContentDrag() {
    ButtonClicked = false;
    const fc::ScrollBar* bar = ScrollBar.Get();
    const float value = bar != nullptr ? bar->Value() : k;
    if (!std::isnan(value)) k = std::clamp(value, 0.0f, 1.0f);
}

void AutoScrolling::AutoNext() {
    if (index > kLastIndex - 1) {
        ++autoNextGeneration_;
        InvokeAutoBack();
        return;
    }
    ButtonClicked = true;
    StepTarget(ScrollSteps);
    InvokeAutoNext();
    ++index;
}

void AutoScrolling::AutoBack() {
    if (index < 2) {
        ++autoBackGeneration_;
        InvokeAutoNext();
        return;
    }
    ButtonClicked = true;
    StepTarget(-ScrollSteps);
    InvokeAutoBack();
    --index;
}

// Written so that a delay that is not a number also counts as 0.
float AutoScrolling::Delay() const {
    return slideDelay > 0.0f ? slideDelay : 0.0f;
}

void AutoScrolling::InvokeAutoNext() {
    const uint32_t generation = autoNextGeneration_;
    CallAfter(Delay(), [this, generation] {
        if (generation == autoNextGeneration_) AutoNext();
    });
}

void AutoScrolling::InvokeAutoBack() {
    const uint32_t generation = autoBackGeneration_;
    CallAfter(Delay(), [this, generation] {
        if (generation == autoBackGeneration_) AutoBack();
    });
}

}  // namespace fc
