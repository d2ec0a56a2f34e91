/*
 * Keeps a list of running tweens per World and advances them once a frame in OnAfterUpdate. Both
 * kinds of tween go through Start, which records the current value as the starting point and
 * builds a curve to the target. Finished tweens leave the list during the pass, and their
 * completion calls are made after it, when the list may change freely.
 */
#include "engine/ui/TweenRunner.h"

#include <algorithm>
#include <utility>
#include <vector>

// tweeny uses fixed-width integers without including their header.
#include <tweeny/tweeny.h>
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace fc {

namespace {
// tweeny keeps durations as integers and interpolates at that resolution, so
// every tween spans many units and is driven by its progress fraction.
constexpr uint32_t kTweenyUnits = 1000000u;
}  // namespace

struct TweenRunner::Impl {
    struct Running {
        TweenId id = 0;
        // A handle rather than a pointer, so the pass can tell when the element is gone.
        Handle<RectTransform> element;
        TweenKind kind = TweenKind::AnchoredPosition;
        Vec3 target{0.0f};
        double seconds = 0.0;
        double elapsed = 0.0;
        uint64_t startFrame = 0;
        tweeny::tween<float, float, float> curve;
        std::function<void()> onComplete;
    };
    std::vector<Running> running;
    std::vector<std::function<void()>> completions;  // scratch: calls after a pass
    TweenId nextId = 0;
};

TweenRunner::TweenRunner(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Of(World& world) {
    if (TweenRunner* r = world.GetSystem<TweenRunner>()) return *r;
    return world.AddSystem<TweenRunner>(world);
}

TweenId TweenRunner::MoveAnchored(RectTransform& element, Vec2 target, float seconds,
                                  std::function<void()> onComplete) {
    return Start(element, TweenKind::AnchoredPosition, Vec3(target, 0.0f), seconds,
                 std::move(onComplete));
}

TweenId TweenRunner::Scale(RectTransform& element, Vec3 target, float seconds,
                           std::function<void()> onComplete) {
    return Start(element, TweenKind::Scale, target, seconds, std::move(onComplete));
}

namespace {
// Positions travel as a Vec3 with z 0, which Write drops again, so both kinds can share one
// three-float curve.
Vec3 ValueOf(const RectTransform& e, TweenKind kind) {
    return kind == TweenKind::Scale ? e.localScale : Vec3(e.anchoredPosition, 0.0f);
}
void Write(RectTransform& e, TweenKind kind, Vec3 v) {
    if (kind == TweenKind::Scale) {
        e.localScale = v;
    } else {
        e.anchoredPosition = Vec2(v);
    }
}
}  // namespace

TweenId TweenRunner::Start(RectTransform& element, TweenKind kind, Vec3 target, float seconds,
                           std::function<void()> onComplete) {
    Handle<RectTransform> h(element);
    // At most one tween per element and kind may run, or two would write the same field each
    // frame. The replaced tween's completion is dropped without a call.
    std::erase_if(impl_->running,
                  [&](const Impl::Running& r) { return r.kind == kind && r.element == h; });
    // Counting up before use makes the first id 1 and leaves 0 free to mean no tween.
    TweenId id = ++impl_->nextId;
    // A tween without duration never enters the list: onComplete runs inside this call, before the
    // caller has the id. The negated test also catches NaN.
    if (!(seconds > 0.0f)) {
        Write(element, kind, target);
        if (onComplete) onComplete();
        return id;
    }
    Vec3 from = ValueOf(element, kind);
    Impl::Running r;
    r.id = id;
    r.element = h;
    r.kind = kind;
    r.target = target;
    r.seconds = seconds;
    r.startFrame = world_.GetTime().frameCount;
    r.curve = tweeny::from(from.x, from.y, from.z)
                  .to(target.x, target.y, target.z)
                  .during(kTweenyUnits)
                  .via(tweeny::easing::linear);
    r.onComplete = std::move(onComplete);
    impl_->running.push_back(std::move(r));
    return id;
}

void TweenRunner::Cancel(TweenId id) {
    std::erase_if(impl_->running, [&](const Impl::Running& r) { return r.id == id; });
}

void TweenRunner::CancelAll(const RectTransform& element) {
    Handle<RectTransform> h(const_cast<RectTransform*>(&element));
    std::erase_if(impl_->running, [&](const Impl::Running& r) { return r.element == h; });
}

bool TweenRunner::IsRunning(TweenId id) const {
    return std::any_of(impl_->running.begin(), impl_->running.end(),
                       [&](const Impl::Running& r) { return r.id == id; });
}

size_t TweenRunner::RunningCount() const {
    return impl_->running.size();
}

void TweenRunner::OnAfterUpdate() {
    const Time& time = world_.GetTime();
    auto& running = impl_->running;
    auto& completions = impl_->completions;
    completions.clear();
    for (auto it = running.begin(); it != running.end();) {
        RectTransform* e = it->element.Get();
        if (e == nullptr) {
            // The element is gone, so the tween ends without its completion call.
            it = running.erase(it);
            continue;
        }
        // Time before the start belongs to no tween.
        if (it->startFrame == time.frameCount) {
            ++it;
            continue;
        }
        it->elapsed += time.frameTime;
        if (it->elapsed >= it->seconds) {
            // Exactly the target: interpolation at 1 may round off by an ulp.
            Write(*e, it->kind, it->target);
            // Moved out first, since the erase below destroys the tween. Calling it here could add
            // to or erase from the list and invalidate the iterator.
            if (it->onComplete) completions.push_back(std::move(it->onComplete));
            it = running.erase(it);
            continue;
        }
        // The float argument selects tweeny's seek by progress fraction, not by time units: 0.5 s
        // into a 2 s tween seeks to 0.25.
        auto v = it->curve.seek(static_cast<float>(it->elapsed / it->seconds));
        Write(*e, it->kind, Vec3(v[0], v[1], v[2]));
        ++it;
    }
    // Completion calls may start new tweens; they run after the pass.
    for (auto& call : completions) call();
    // Releases whatever the calls captured now instead of at the next pass.
    completions.clear();
}

}  // namespace fc
