/*
 * Forwards each call to the TweenRunner of the element's own World, adding the runner if there is
 * none yet.
 */
#include "engine/ui/Tween.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace fc {

TweenId Tween::Move(RectTransform& element, Vec2 target, float seconds,
                    std::function<void()> onComplete) {
    return TweenRunner::Of(element.GetWorld())
        .MoveAnchored(element, target, seconds, std::move(onComplete));
}

TweenId Tween::Scale(RectTransform& element, Vec3 target, float seconds,
                     std::function<void()> onComplete) {
    return TweenRunner::Of(element.GetWorld())
        .Scale(element, target, seconds, std::move(onComplete));
}

// The element only leads to the right runner; the id alone picks the tween, so it must come from
// the same World.
void Tween::Cancel(RectTransform& element, TweenId id) {
    TweenRunner::Of(element.GetWorld()).Cancel(id);
}

void Tween::CancelAll(RectTransform& element) {
    TweenRunner::Of(element.GetWorld()).CancelAll(element);
}

}  // namespace fc
