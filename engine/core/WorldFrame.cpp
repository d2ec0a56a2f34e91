// World: the frame loop and end-of-frame removals.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/World.h"

namespace fc {

namespace {
constexpr float kSmoothing = 0.2f;       // share of the new frame in the smoothed frame time
constexpr double kStepTolerance = 1e-7;  // a step whose length is only lost to rounding still runs
}  // namespace

void World::Frame(float realSeconds) {
    World* previous = Current();
    MakeCurrent();
    AdvanceClock(realSeconds);
    RunPhysicsSteps();
    RunUpdate();
    routines_.Tick();
    delayed_.Tick();
    RunLateUpdate();
    EndOfFrame();
    if (previous != nullptr) previous->MakeCurrent();
}

void World::AdvanceClock(float realSeconds) {
    if (!(realSeconds >= 0.0f) || std::isinf(realSeconds)) realSeconds = 0.0f;
    ++time_.frameCount;
    time_.unscaledFrameTime = realSeconds;
    time_.unscaledTime += realSeconds;
    time_.realTime += realSeconds;
    // A long stall (debugger, app switch) is cut so the game does not leap ahead.
    float capped = std::min(realSeconds, time_.maxFrameTime);
    time_.frameTime = capped * time_.timeScale;
    time_.gameTime += time_.frameTime;
    if (time_.frameCount == 1) {
        time_.smoothFrameTime = time_.frameTime;
    } else {
        time_.smoothFrameTime += kSmoothing * (time_.frameTime - time_.smoothFrameTime);
    }
}

void World::RunPhysicsSteps() {
    physicsAccumulator_ += time_.frameTime;
    const double step = time_.fixedStep;
    int steps = 0;
    while (physicsAccumulator_ + kStepTolerance >= step && steps < time_.maxStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        FlushStarts();
        RunStepHook<Component::kPhysicsStepHook>([](Component& c) { c.OnPhysicsStep(); });
        for (auto& s : systems_) s.system->OnPhysicsStep(time_.fixedStep);
    }
    // Steps the cap left undone are dropped rather than carried into later frames.
    if (physicsAccumulator_ >= step) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

void World::RunUpdate() {
    for (auto& s : systems_) s.system->OnBeforeUpdate();
    FlushStarts();
    RunStepHook<Component::kUpdateHook>([](Component& c) { c.OnUpdate(); });
    for (auto& s : systems_) s.system->OnAfterUpdate();
}

void World::RunLateUpdate() {
    RunStepHook<Component::kLateUpdateHook>([](Component& c) { c.OnLateUpdate(); });
    for (auto& s : systems_) s.system->OnAfterLateUpdate();
}

// The hook list holds, in creation order, every component whose class
// overrides the hook: the same components, in the same order, as a walk of
// all components would reach, less those whose hook does nothing.
template <Component::StepHook H, class Call>
void World::RunStepHook(Call call) {
    const std::vector<Component*>& list = hookLists_[H];
    // Components added during the pass are not started yet and wait for the next
    // one; the list may grow (and move) meanwhile, so it is read by index.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) call(*c);
    }
}

void World::EndOfFrame() {
    ProcessRemovals();
    if (scenes_.HasPendingRequests()) {
        scenes_.ProcessRequests();
        ProcessRemovals();
    }
    CompactLists();
    for (auto& s : systems_) s.system->OnEndOfFrame();
}

// ---------------------------------------------------------------- removals

void World::Destroy(GameObject& object, float delaySeconds) {
    ++removalRequests_;
    if (delaySeconds > 0.0f) {
        timedRemovals_.push_back(
            {Handle<GameObject>(object), time_.gameTime + static_cast<double>(delaySeconds)});
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component& component) {
    ++removalRequests_;
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::ProcessRemovals() {
    if (!timedRemovals_.empty()) {
        for (TimedRemoval& r : timedRemovals_) {
            if (time_.gameTime + kTimeTolerance < r.dueAt) continue;
            if (GameObject* o = r.object.Get()) Destroy(*o);
            r.object.Reset();
        }
        timedRemovals_.erase(std::remove_if(timedRemovals_.begin(), timedRemovals_.end(),
                                            [](const TimedRemoval& r) { return !r.object; }),
                             timedRemovals_.end());
    }
    // Destroy hooks may ask for more removals; those go in this same frame.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
            if (Component* c = componentDestroyQueue_[i].Get()) FreeComponent(*c);
        }
        componentDestroyQueue_.clear();
        for (size_t i = 0; i < destroyQueue_.size(); ++i) {
            if (GameObject* o = destroyQueue_[i].Get()) FreeObject(*o);
        }
        destroyQueue_.clear();
    }
}

void World::FreeObject(GameObject& object) {
    Handle<GameObject> self(object);
    if (object.activeInHierarchy_) ActivateTree(object, false);
    if (!self) return;
    RunDestroyHooks(object);
    if (!self) return;
    object.transform.DetachFromParent();
    FreeTree(object);
}

void World::RunDestroyHooks(GameObject& object) {
    object.destroyPending_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyPending_ = true;
        EndOwnedWork(c);
        if (c.created_) c.OnDestroy();
    }
    for (size_t i = 0; i < object.transform.children_.size(); ++i) {
        RunDestroyHooks(object.transform.children_[i]->Owner());
    }
}

void World::FreeTree(GameObject& object) {
    for (Transform* c : object.transform.children_) {
        c->parent_ = nullptr;
        FreeTree(c->Owner());
    }
    object.transform.children_.clear();
    for (auto& c : object.components_) {
        EndOwnedWork(*c);
        UnlistComponent(*c);
    }
    object.components_.clear();
    registry_.Remove(object.id_);
    firstFreedObject_ = std::min(firstFreedObject_, object.slot_);
    objects_[object.slot_].reset();
}

void World::FreeComponent(Component& c) {
    GameObject& owner = *c.owner_;
    DisableComponent(c);
    EndOwnedWork(c);
    if (c.created_) c.OnDestroy();
    EndOwnedWork(c);
    UnlistComponent(c);
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyAllExceptKept() {
    scratchObjects_.clear();
    for (auto& o : objects_) {
        if (o && o->scene_ != SceneManager::kKeptScene && o->transform.Parent() == nullptr) {
            scratchObjects_.emplace_back(o.get());
        }
    }
    for (auto& h : scratchObjects_) {
        if (GameObject* o = h.Get()) FreeObject(*o);
    }
    scratchObjects_.clear();
}

// Out of the registry and every list; the entries stay null until CompactLists.
void World::UnlistComponent(Component& c) {
    registry_.Remove(c.id_);
    components_[c.listIndex_] = nullptr;
    firstFreedComponent_ = std::min(firstFreedComponent_, c.listIndex_);
    for (size_t h = 0; h < hookLists_.size(); ++h) {
        if (!c.HasStepHook(static_cast<Component::StepHook>(h))) continue;
        hookLists_[h][c.hookIndex_[h]] = nullptr;
        firstFreedHook_[h] = std::min(firstFreedHook_[h], c.hookIndex_[h]);
    }
}

namespace {

// Drops the null entries of `list` from `first` on, keeping the order, and
// tells each moved entry its new index. The entries before `first` stay as
// they are: most removals free recent objects, near the end of the lists.
template <class Entry, class SetIndex>
void CompactFrom(std::vector<Entry>& list, size_t first, SetIndex setIndex) {
    if (first >= list.size()) return;
    size_t kept = first;
    for (size_t i = first; i < list.size(); ++i) {
        if (list[i] == nullptr) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        setIndex(*list[kept], kept);
        ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

}  // namespace

void World::CompactLists() {
    CompactFrom(components_, firstFreedComponent_,
                [](Component& c, size_t i) { c.listIndex_ = i; });
    firstFreedComponent_ = kNoneFreed;
    for (size_t h = 0; h < hookLists_.size(); ++h) {
        CompactFrom(hookLists_[h], firstFreedHook_[h],
                    [h](Component& c, size_t i) { c.hookIndex_[h] = i; });
        firstFreedHook_[h] = kNoneFreed;
    }
    CompactFrom(objects_, firstFreedObject_, [](GameObject& o, size_t i) { o.slot_ = i; });
    firstFreedObject_ = kNoneFreed;
}

}  // namespace fc
