#pragma once
// The World: every scene object, component, system, timed routine, scene
// and clock value of one running game. Passed around instead of globals;
// the one global is the current world that static Instance accessors use.
//
// Frame order (World::Frame):
//   1. clock advance from the frame length handed in
//   2. physics steps of fixedStep while the accumulator allows (at most
//      maxStepsPerFrame; a longer backlog is dropped): OnPhysicsStep, then the
//      systems' physics step (simulation and contact dispatch)
//   3. pending starts, systems' OnBeforeUpdate, OnUpdate, systems' OnAfterUpdate
//   4. timed routines, then delayed calls
//   5. OnLateUpdate, systems' OnAfterLateUpdate
//   6. end of frame: due timed removals, removals, scene loads, systems' OnEndOfFrame

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace fc {

class PreferencesStore;

class World {
  public:
    explicit World(uint32_t randomSeed = 5489u);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static accessors search. Set by construction (when none is
    // current), by Frame, and by MakeCurrent.
    static World* Current();
    void MakeCurrent();
    // A number no other World of this run shares, for caches that outlive worlds.
    uint64_t Serial() const { return serial_; }

    // --- clock ---
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale);       // [Limit: >= 0]; others refused
    void SetFixedStep(float seconds);     // [Limit: > 0]
    void SetMaxStepsPerFrame(int steps);  // [Limit: >= 1]

    // Runs one frame of `realSeconds` (negative or NaN counts as 0).
    void Frame(float realSeconds);

    Random random;

    // --- objects ---
    // A new empty object (active), a root of the active scene or a child of `parent`.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a template; the first form keeps the pose the template gives its root.
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // At a world position, with the rotation the template gives its root.
    GameObject& Instantiate(const Template& t, Vec3 position, Transform* parent = nullptr);
    // Removes at the end of this frame, or at the end of the first frame at
    // least `delaySeconds` of game time later. Children go with their parent.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // Moves the object's root into the scene that survives scene loads.
    void KeepAcrossLoads(GameObject& object);

    // Components of active objects (or all, with includeInactive) in creation
    // order. During the activation of a finished load or copy, its objects count
    // as active from the start, so creation steps can find each other.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || !Findable(*c, includeInactive)) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || !Findable(*c, includeInactive)) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
    // Components attached since the world began. A component's creation number
    // is this count just after it was attached (the first one's is 1).
    uint64_t AttachedCount() const { return attachedCount_; }
    // Appends every live component of type T with a creation number above
    // `after`, in creation order, active or not, built or not. Reads only the
    // components attached since: they are the last in the list.
    template <class T>
    void CollectAttachedAfter(uint64_t after, std::vector<Handle<T>>& out) const {
        size_t first = components_.size();
        for (; first > 0; --first) {
            const Component* c = components_[first - 1];
            if (c != nullptr && c->creationNumber_ <= after) break;
        }
        for (size_t i = first; i < components_.size(); ++i) {
            if (components_[i] == nullptr) continue;
            if (auto* t = dynamic_cast<T*>(components_[i])) out.emplace_back(*t);
        }
    }
    // Whether FindFirst and FindAll (without includeInactive) would take `c`.
    static bool IsFindable(const Component& c) { return Findable(c, false); }
    // The first active object of that name, or nullptr.
    GameObject* FindObject(std::string_view name) const;
    // Root objects of a loaded scene, in creation order.
    void RootsOf(SceneId scene, std::vector<GameObject*>& out) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Components alive now (freed ones wait in the list until it is compacted).
    size_t ComponentCount() const {
        size_t live = 0;
        for (const Component* c : components_) live += c != nullptr;
        return live;
    }
    // Objects made and removals asked for since the world began: a frame in
    // which neither moves is a steady frame.
    uint64_t CreatedCount() const { return createdCount_; }
    uint64_t RemovalRequestCount() const { return removalRequests_; }

    // --- building: hooks of everything made inside a build wait for its end ---
    void BeginBuild(SceneId scene);
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    // --- services ---
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Delayed() { return delayed_; }
    const ObjectRegistry& Registry() const { return registry_; }

    // The preferences store: one set by the game, else an in-memory store of the world's own.
    PreferencesStore& Prefs();
    void SetPrefs(PreferencesStore* store) { prefs_ = store; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        }
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    struct TimedRemoval {
        Handle<GameObject> object;
        double dueAt = 0.0;
    };

    static bool Findable(const Component& c, bool includeInactive);
    void AdvanceClock(float realSeconds);
    void RunPhysicsSteps();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame();
    void FlushStarts();

    void Register(Object& object);
    void OnComponentAttached(Component& c);
    void RefreshActivation(GameObject& object);
    void ActivateTree(GameObject& object, bool active);
    void CreateAndEnable(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void EndOwnedWork(Component& c);
    void SetSceneOfTree(GameObject& object, SceneId scene);

    void ProcessRemovals();
    void FreeObject(GameObject& object);
    void RunDestroyHooks(GameObject& object);
    void FreeTree(GameObject& object);
    void FreeComponent(Component& c);
    void DestroyAllExceptKept();
    void UnlistComponent(Component& c);
    void CompactLists();
    template <Component::StepHook H, class Call>
    void RunStepHook(Call call);

    Time time_;
    ObjectRegistry registry_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; freed entries null until compacted
    // Per step hook, the components whose class overrides it, in creation order;
    // freed entries null until compacted.
    std::array<std::vector<Component*>, Component::kStepHookCount> hookLists_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<Handle<GameObject>> scratchObjects_;
    std::vector<TimedRemoval> timedRemovals_;
    std::vector<GameObject*> buildRoots_;
    std::vector<SceneId> buildScenes_;
    std::vector<SystemEntry> systems_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    SceneManager scenes_;
    std::unique_ptr<PreferencesStore> ownPrefs_;
    PreferencesStore* prefs_ = nullptr;
    uint64_t serial_ = 0;
    uint64_t createdCount_ = 0;
    uint64_t attachedCount_ = 0;
    uint64_t removalRequests_ = 0;
    double physicsAccumulator_ = 0.0;
    int buildDepth_ = 0;
    // The first freed entry of each list (components_, hookLists_, objects_), or
    // kNoneFreed: compaction starts there.
    static constexpr size_t kNoneFreed = static_cast<size_t>(-1);
    size_t firstFreedComponent_ = kNoneFreed;
    std::array<size_t, Component::kStepHookCount> firstFreedHook_;
    size_t firstFreedObject_ = kNoneFreed;
};

}  // namespace fc
