#pragma once
// Base of everything a Handle can point at: scene objects and components.
// An Object is owned by its World; other code refers to it only through
// Handle<T>, which reads as empty once the object is gone.

#include "engine/core/ObjectRegistry.h"

namespace fc {

class World;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    // True from the Destroy request until the object is freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    World* world_ = nullptr;
    ObjectId id_;
    bool destroyPending_ = false;
};

}  // namespace fc
