#pragma once
// Short calls for starting interface tweens (see TweenRunner): linear moves
// of an element's anchoredPosition and scales of its localScale, in seconds
// of game time, landing exactly on the target.

#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/TweenRunner.h"

namespace fc {

class RectTransform;

class Tween {
  public:
    static TweenId Move(RectTransform& element, Vec2 target, float seconds,
                        std::function<void()> onComplete = {});
    static TweenId Scale(RectTransform& element, Vec3 target, float seconds,
                         std::function<void()> onComplete = {});
    static void Cancel(RectTransform& element, TweenId id);
    static void CancelAll(RectTransform& element);
};

}  // namespace fc
