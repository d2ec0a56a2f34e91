/*
 * Add and Remove recycle slots through a free list, and the generation in an id tells a slot's
 * present object from earlier ones.
 */
#include "engine/core/ObjectRegistry.h"

namespace fc {

ObjectRegistry::ObjectRegistry() { slots_.resize(1); }

ObjectId ObjectRegistry::Add(Object* object) {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A repeated Remove stops here; otherwise the index would enter free_ twice and two objects
    // could share a slot.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Skip generation 0 on wrap-around so a default id never matches.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

}  // namespace fc
