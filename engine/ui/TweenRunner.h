#pragma once
// Moves interface elements over time: an element's anchoredPosition or its
// localScale goes from its value when the tween starts to a target in a
// given number of seconds of game time, with linear easing, and ends exactly
// on the target. A tween started during a frame first advances in the next
// frame; it advances after the components' OnUpdate. Starting a tween of
// the same kind on an element replaces the one running there. A paused game
// (time scale 0) holds every tween.
//
// One runner per World: TweenRunner::Of(world) finds it or adds it. The
// Tween helpers start tweens through it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace fc {

class World;
class RectTransform;

using TweenId = uint64_t;  // 0 is never a running tween

enum class TweenKind { AnchoredPosition, Scale };

class TweenRunner : public WorldSystem {
  public:
    explicit TweenRunner(World& world);
    ~TweenRunner() override;
    static TweenRunner& Of(World& world);

    // [seconds: >= 0; 0 (or less) lands on the target at once]
    TweenId MoveAnchored(RectTransform& element, Vec2 target, float seconds,
                         std::function<void()> onComplete = {});
    // Only x and y of the scale show; z is carried along.
    TweenId Scale(RectTransform& element, Vec3 target, float seconds,
                  std::function<void()> onComplete = {});

    // Stops a tween where it is (no completion call). Unknown ids are ignored.
    void Cancel(TweenId id);
    void CancelAll(const RectTransform& element);
    bool IsRunning(TweenId id) const;
    size_t RunningCount() const;

    void OnAfterUpdate() override;

  private:
    struct Impl;
    TweenId Start(RectTransform& element, TweenKind kind, Vec3 target, float seconds,
                  std::function<void()> onComplete);

    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fc
