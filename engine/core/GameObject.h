#pragma once
// A scene object: name, tag, physics/render layer, active flag, a transform
// and an ordered list of components. Created and owned by the World
// (World::CreateObject, World::Instantiate, scene builders); removed with
// World::Destroy at the end of a frame.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace fc {

using SceneId = uint32_t;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string objectName);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    // Layer 0..31. Out-of-range values are refused with an error line.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating runs creation (first time), enable and queues start for the
    // components of every object beneath that becomes active; deactivating runs
    // disable and ends their timed routines and delayed calls.
    void SetActive(bool active);

    SceneId Scene() const { return scene_; }

    // Adds a component. On an active object outside a build, its creation and
    // enable steps run before this returns; its start runs before its first update.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        static_cast<Component&>(ref).stepHooks_ = Component::StepHooksOf<T>();
        AttachComponent(std::move(owned));
        return ref;
    }

    // The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // This object first, then its descendants depth-first in child order.
    // Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform.Children()) {
            if (T* t = c->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform.Children()) {
            c->Owner().GetComponentsInChildren(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
            if (T* found = t->Owner().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    void AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged();

    std::vector<std::unique_ptr<Component>> components_;
    SceneId scene_ = 0;
    size_t slot_ = 0;       // index in the World's object list
    bool inBuild_ = false;  // made inside a build that has not ended yet
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the World activates it
};

}  // namespace fc
