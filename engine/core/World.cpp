/*
 * Holds the objects and components of one running game and decides when their hooks run. New
 * objects and components are registered and listed at once, but inside a build their activation
 * waits until the outermost EndBuild, when the whole tree exists. Activation walks from an object
 * down its children and gives components their create and enable steps; enabling queues a start,
 * which FlushStarts runs later. Flags are set before the matching hook is called, so hooks may
 * call back into the world without a step running twice.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace fc {

namespace {
World* gCurrent = nullptr;
// Starts at 1, so the first world already differs from the default serial of 0.
uint64_t gNextSerial = 1;
}  // namespace

const ObjectRegistry& RegistryOf(const Object& object) {
    return object.GetWorld().Registry();
}

World::World(uint32_t randomSeed)
    : random(randomSeed), routines_(time_), delayed_(time_), scenes_(*this) {
    serial_ = gNextSerial++;
    firstFreedHook_.fill(kNoneFreed);
    // A second world does not take over from one that is already current.
    if (gCurrent == nullptr) gCurrent = this;
}

World::~World() {
    World* previous = gCurrent;
    // Hooks run during teardown must find this world through the static accessor, even if another
    // one was current.
    gCurrent = this;
    // Every component gets its disable and destroy steps while systems still exist.
    scratchObjects_.clear();
    for (auto& o : objects_) {
        // Only roots are collected, since children are freed with their parent. Handles are kept
        // instead of pointers because the hooks of one root may free another, whose handle then
        // yields null.
        if (o && o->transform.Parent() == nullptr) scratchObjects_.emplace_back(o.get());
    }
    for (auto& h : scratchObjects_) {
        if (GameObject* o = h.Get()) FreeObject(*o);
    }
    objects_.clear();
    gCurrent = previous == this ? nullptr : previous;
}

World* World::Current() {
    return gCurrent;
}
void World::MakeCurrent() {
    gCurrent = this;
}

void World::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused too: every comparison with NaN is
    // false. Zero passes and pauses game time.
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        Log::Error("Time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    time_.timeScale = scale;
}

void World::SetFixedStep(float seconds) {
    if (!(seconds > 0.0f) || std::isinf(seconds)) {
        Log::Error("Fixed step " + std::to_string(seconds) + " refused: it must be above 0");
        return;
    }
    time_.fixedStep = seconds;
}

void World::SetMaxStepsPerFrame(int steps) {
    // Out-of-range values are raised instead of refused: 0 or -3 becomes 1.
    time_.maxStepsPerFrame = std::max(1, steps);
}

PreferencesStore& World::Prefs() {
    // A store set by the game is not owned here and takes precedence. The world's own store is
    // made on first use and then kept, so later calls return the same one.
    if (prefs_ != nullptr) return *prefs_;
    if (!ownPrefs_) ownPrefs_ = PreferencesStore::InMemory();
    return *ownPrefs_;
}

// ---------------------------------------------------------------- objects

void World::Register(Object& object) {
    object.world_ = this;
    object.id_ = registry_.Add(&object);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& o = *owned;
    ++createdCount_;
    Register(o);
    // The slot is the object's index in objects_, so it must be read before the push.
    o.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent != nullptr) {
        o.scene_ = parent->Owner().scene_;
        // Linked directly instead of through SetParent: the new object keeps its default local
        // values and so appears at the parent's origin. Its cache starts out dirty and needs no
        // marking.
        o.transform.parent_ = parent;
        parent->children_.push_back(&o.transform);
    } else {
        // Inside nested builds the innermost scene applies, whatever scene is active.
        o.scene_ = buildDepth_ > 0 ? buildScenes_.back() : scenes_.ActiveScene();
    }
    if (buildDepth_ > 0) {
        o.inBuild_ = true;
        // Only the top of each new tree is listed, as EndBuild reaches the rest through the
        // children. A child of an object from before the build counts as a top, because that
        // parent is not walked.
        if (parent == nullptr || !parent->Owner().inBuild_) buildRoots_.push_back(&o);
    } else {
        RefreshActivation(o);
    }
    return o;
}

GameObject& World::Instantiate(const Template& t, Transform* parent) {
    BeginBuild(parent != nullptr ? parent->Owner().scene_ : scenes_.ActiveScene());
    GameObject& root = CreateObject(t.Name(), parent);
    t.Build(root);
    EndBuild();
    return root;
}

GameObject& World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    BeginBuild(parent != nullptr ? parent->Owner().scene_ : scenes_.ActiveScene());
    GameObject& root = CreateObject(t.Name(), parent);
    t.Build(root);
    // Set after the builder, so it replaces the template's own pose, and before EndBuild, so
    // creation hooks already see the final place.
    root.transform.SetPositionAndRotation(position, rotation);
    EndBuild();
    return root;
}

GameObject& World::Instantiate(const Template& t, Vec3 position, Transform* parent) {
    BeginBuild(parent != nullptr ? parent->Owner().scene_ : scenes_.ActiveScene());
    GameObject& root = CreateObject(t.Name(), parent);
    t.Build(root);
    // The template's local rotation is applied as a world rotation. Under a parent turned by 90
    // degrees, a root left unrotated by its template ends up unrotated in the world, not turned
    // with the parent.
    Quat own = root.transform.LocalRotation();
    root.transform.SetPositionAndRotation(position, own);
    EndBuild();
    return root;
}

void World::BeginBuild(SceneId scene) {
    // Each call needs a matching EndBuild; depth and scene stack grow and shrink together.
    ++buildDepth_;
    buildScenes_.push_back(scene);
}

void World::EndBuild() {
    buildScenes_.pop_back();
    // An inner build, such as a template copied by another template's builder, stops here and
    // leaves its hooks to the outer one.
    if (--buildDepth_ > 0) return;
    // All creation steps of the build run here, after the whole tree exists;
    // starts wait for the next start phase.
    std::vector<GameObject*> roots;
    // The list is emptied before any hook runs, so a hook that copies a template starts a fresh
    // build with its own roots.
    roots.swap(buildRoots_);
    for (GameObject* r : roots) SetSceneOfTree(*r, r->scene_);
    for (GameObject* r : roots) {
        std::vector<Transform*> stack{&r->transform};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Cleared for all roots before the first is activated. RefreshActivation skips objects
            // still marked, and Findable hides them, so hooks in one tree could not find another
            // tree otherwise.
            t->Owner().inBuild_ = false;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    for (GameObject* r : roots) RefreshActivation(*r);
}

void World::SetSceneOfTree(GameObject& object, SceneId scene) {
    object.scene_ = scene;
    for (Transform* c : object.transform.children_) SetSceneOfTree(c->Owner(), scene);
}

void World::KeepAcrossLoads(GameObject& object) {
    // The whole tree moves from its root, since a kept child would still go with a parent that is
    // removed.
    SetSceneOfTree(object.transform.Root().Owner(), SceneManager::kKeptScene);
}

GameObject* World::FindObject(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o && o->activeInHierarchy_ && o->name == name) return o.get();
    }
    return nullptr;
}

void World::RootsOf(SceneId scene, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_) {
        if (o && o->scene_ == scene && o->transform.Parent() == nullptr) out.push_back(o.get());
    }
}

bool World::Findable(const Component& c, bool includeInactive) {
    if (c.owner_ == nullptr || c.owner_->inBuild_) return false;
    if (includeInactive || c.owner_->activeInHierarchy_) return true;
    // While a finished build is being activated, objects further down the list
    // are active in all but their flag: creation steps may already find them.
    if (c.owner_->IsDestroyPending()) return false;
    // Example: while a root's OnCreate runs, its child is not yet flagged active in the hierarchy,
    // but both have activeSelf_ set, so the child's components are found.
    for (const Transform* t = &c.owner_->transform; t != nullptr; t = t->Parent()) {
        if (!t->Owner().activeSelf_) return false;
    }
    return true;
}

// ---------------------------------------------------------------- activation

void World::OnComponentAttached(Component& c) {
    Register(c);
    // Numbers rise in step with the list order. CollectAttachedAfter depends on this when it scans
    // back from the end and stops at the first older component.
    c.creationNumber_ = ++attachedCount_;
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    for (size_t h = 0; h < hookLists_.size(); ++h) {
        if (!c.HasStepHook(static_cast<Component::StepHook>(h))) continue;
        c.hookIndex_[h] = hookLists_[h].size();
        hookLists_[h].push_back(&c);
    }
    // Otherwise the create step waits for EndBuild or for the owner's first activation.
    if (!c.owner_->inBuild_ && c.owner_->activeInHierarchy_) CreateAndEnable(c);
}

void World::RefreshActivation(GameObject& object) {
    if (object.inBuild_) return;
    Transform* parent = object.transform.Parent();
    bool parentActive = parent == nullptr || parent->Owner().activeInHierarchy_;
    bool active = object.activeSelf_ && parentActive;
    // Nothing happens unless the effective state changes, so repeated calls run no hooks.
    if (active != object.activeInHierarchy_) ActivateTree(object, active);
}

void World::ActivateTree(GameObject& object, bool active) {
    object.activeInHierarchy_ = active;
    // Hooks may add components or children; index access survives that.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) {
            CreateAndEnable(c);
        } else {
            DisableComponent(c);
            // Comes after OnDisable, so routines and delayed calls started by that hook end as
            // well. DisableComponent on its own leaves such work running.
            EndOwnedWork(c);
        }
        // A hook switched this object back: that switch has handled the rest.
        if (object.activeInHierarchy_ != active) return;
    }
    for (size_t i = 0; i < object.transform.children_.size(); ++i) {
        GameObject& child = object.transform.children_[i]->Owner();
        // A child switched off by itself stays off when its parent comes on, and its subtree is
        // not visited.
        bool childActive = active && child.activeSelf_;
        if (child.activeInHierarchy_ != childActive) ActivateTree(child, childActive);
    }
}

void World::CreateAndEnable(Component& c) {
    // The create step runs once, at the first activation, even for a component that is disabled.
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    // Tested after OnCreate, which may have disabled the component, deactivated its object or
    // already led to the enable step.
    if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    c.enableCalled_ = true;
    c.OnEnable();
    // Switching a component off and on before its start must not queue it twice, and one that has
    // started is never queued again.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    // OnDisable runs only to answer an earlier OnEnable.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.OnDisable();
}

void World::EndOwnedWork(Component& c) {
    c.StopAllRoutines();
    c.CancelDelayedCalls();
}

void World::FlushStarts() {
    // The size is read again on each pass, so components queued by an OnStart get their own start
    // in this same flush.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // Null means the component was freed while it waited.
        if (c == nullptr || c->started_) continue;
        c->startQueued_ = false;
        // Disabled since it was queued: its next enable queues it again.
        if (!c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->OnStart();
    }
    pendingStart_.clear();
}

}  // namespace fc
