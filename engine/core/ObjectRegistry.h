#pragma once
// Generational slot table that maps object ids to live engine objects.
// Index 0 is never used, so a default ObjectId is the empty id. A slot's
// generation rises when its object is freed, so old ids stop resolving.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fc {

class Object;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    bool IsEmpty() const { return index == 0; }
};

class ObjectRegistry {
public:
    ObjectRegistry();

    ObjectId Add(Object* object);
    void Remove(ObjectId id);

    // The live object for `id`, or nullptr once it was removed.
    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

    size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace fc
