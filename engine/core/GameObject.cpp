/*
 * Holds the object's own side of layer, activation, component and parent changes; the World then
 * carries activation and scene changes through. While the object is in a build, activation changes
 * are not passed on here.
 */
#include "engine/core/GameObject.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " refused for '" + name +
                   "': layers are 0 to 31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!inBuild_) GetWorld().RefreshActivation(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // Moving the pointer leaves the component where it is, so `c` stays valid.
    components_.push_back(std::move(component));
    GetWorld().OnComponentAttached(c);
}

void GameObject::OnParentChanged() {
    World& world = GetWorld();
    Transform* parent = transform.Parent();
    SceneId scene = parent != nullptr ? parent->Owner().scene_ : world.Scenes().ActiveScene();
    // Scene 0 counts as none: an object detached in scene 3 stays in 3, one still at 0 joins the
    // active scene.
    if (parent == nullptr && scene_ != 0) scene = scene_;  // a new root stays in its scene
    world.SetSceneOfTree(*this, scene);
    if (!inBuild_) world.RefreshActivation(*this);
}

}  // namespace fc
