#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace fc {

namespace {
constexpr float kMinScale = 1e-4f;  // keeps a zero-sized window from dividing by zero
}

float Canvas::ScaleFor(Vec2 windowSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMinScale);
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    if (scaleMode == CanvasScaleMode::FitReference) {
        return std::max(
            std::min(windowSize.x / referenceResolution.x, windowSize.y / referenceResolution.y),
            kMinScale);
    }
    // Blending in log space makes m = 0.5 treat a wider and a taller window alike.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(windowSize.x / referenceResolution.x);
    float logH = std::log2(windowSize.y / referenceResolution.y);
    float s = std::exp2(logW + (logH - logW) * m);
    return std::max(s, kMinScale);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->Register(*this);
    } else {
        Log::Error("Canvas '" + GetObject().name +
                   "' has no UiSystem in its world; it is not drawn");
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

// Removing a whole object skips the disable step.
void Canvas::OnDestroy() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace fc
