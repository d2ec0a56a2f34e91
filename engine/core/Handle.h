#pragma once
// Handle<T>: a weak reference to a scene object or component. It reads as
// empty once its target is freed (at the end of the frame in which it was
// destroyed). Check it at every use:
//
//     if (T* t = handle.Get()) t->DoThing();
//
// operator-> on an empty handle stops the program with a message naming the
// type: it is for places where emptiness is a bug, not a game event.

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace fc {

const ObjectRegistry& RegistryOf(const Object& object);

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Handle(T* target) { Set(target); }  // NOLINT(google-explicit-constructor)
    Handle(T& target) { Set(&target); }  // NOLINT(google-explicit-constructor)

    template <class U>
    Handle(const Handle<U>& other) {  // NOLINT(google-explicit-constructor): upcast
        Set(static_cast<T*>(other.Get()));
    }

    T* Get() const {
        if (registry_ == nullptr) return nullptr;
        return static_cast<T*>(registry_->Resolve(id_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* t = Get();
        if (t == nullptr) {
            std::fprintf(stderr, "error: empty Handle<%s> dereferenced\n", typeid(T).name());
            std::abort();
        }
        return t;
    }
    T& operator*() const { return *operator->(); }

    void Reset() {
        registry_ = nullptr;
        id_ = {};
    }
    ObjectId Id() const { return id_; }

    // Two handles are equal when they name the same object (empty handles are equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    void Set(T* target) {
        if (target == nullptr) {
            Reset();
            return;
        }
        const Object& o = *target;
        registry_ = &RegistryOf(o);
        id_ = o.Id();
    }

    const ObjectRegistry* registry_ = nullptr;
    ObjectId id_;
};

}  // namespace fc
