#pragma once
// The lazy "one of its kind" lookup behind a class's static Instance()
// accessor: returns the cached component while it is live, otherwise finds
// the first active one in the current world's loaded scenes and caches that
// (which may be none).
//
//     static GameController* Instance() { return cache.Get(); }
//     static inline InstanceCache<GameController> cache;
//
// The answer is World::FindFirst<T>'s, but a lookup that finds none (a scene
// without that kind) does not read the whole world again: the cache keeps
// every T of the world, adds only those attached since its last lookup, and
// asks each in creation order whether it may be found now.

#include <cstdint>
#include <vector>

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
        T* found = FindFirst(*world);
        Set(found);
        return found;
    }
    // For components that make themselves the instance on creation.
    void Set(T* instance) {
        cached_ = Handle<T>(instance);
        worldSerial_ = instance != nullptr ? instance->GetWorld().Serial() : 0;
    }

  private:
    T* FindFirst(World& world) {
        if (world.Serial() != candidatesWorld_) {
            candidates_.clear();  // their handles may name an ended world: not read
            seen_ = 0;
            candidatesWorld_ = world.Serial();
        }
        world.CollectAttachedAfter(seen_, candidates_);
        seen_ = world.AttachedCount();
        T* found = nullptr;
        bool freed = false;
        for (const Handle<T>& h : candidates_) {
            T* t = h.Get();
            freed |= t == nullptr;
            if (t != nullptr && World::IsFindable(*t)) {
                found = t;
                break;
            }
        }
        if (freed) std::erase_if(candidates_, [](const Handle<T>& h) { return !h; });
        return found;
    }

    Handle<T> cached_;
    uint64_t worldSerial_ = 0;
    std::vector<Handle<T>> candidates_;  // every live T of candidatesWorld_, in creation order
    uint64_t seen_ = 0;                  // creation number of the last component looked at
    uint64_t candidatesWorld_ = 0;
};

}  // namespace fc
