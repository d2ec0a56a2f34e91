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
        World* world = World::Current();
        if (world == nullptr) return nullptr;
        // A cache from another (perhaps ended) world is never read.
        if (world->Serial() == worldSerial_) {
            if (T* live = cached_.Get()) return live;
        }
        T* found = world->FindFirst<T>();
        Set(found);
        return found;
    }
    // For components that make themselves the instance on creation.
    void Set(T* instance) {
        cached_ = Handle<T>(instance);
        worldSerial_ = instance != nullptr ? instance->GetWorld().Serial() : 0;
    }

private:
    Handle<T> cached_;
    uint64_t worldSerial_ = 0;
};

}  // namespace fc
