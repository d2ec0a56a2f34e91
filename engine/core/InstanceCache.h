#pragma once
// The lazy "one of its kind" lookup behind a class's static Instance()
// accessor: returns the cached component while it is live, otherwise finds
// the first active one in the current world's loaded scenes and caches that
// (which may be none).
//
//     static GameController* Instance() { return cache.Get(); }
//     static inline InstanceCache<GameController> cache;

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace fc {

template <class T>
class InstanceCache {
public:
    T* Get() {
        if (T* live = cached_.Get()) return live;
        World* world = World::Current();
        T* found = world != nullptr ? world->FindFirst<T>() : nullptr;
        cached_ = Handle<T>(found);
        return found;
    }
    // For components that make themselves the instance on creation.
    void Set(T* instance) { cached_ = Handle<T>(instance); }

private:
    Handle<T> cached_;
};

}  // namespace fc
