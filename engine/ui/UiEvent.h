#pragma once
// A list of callbacks that a widget calls when something happens to it
// (a click, a new slider value). Listeners bound to a component are skipped
// and dropped once that component is gone, so a lambda that captures a
// component is only ever called while the component exists. Listeners may
// add or remove listeners while the event runs; ones added then wait for
// the next call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

template <class... Args>
class UiEvent {
  public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = uint32_t;

    // A listener that lives as long as the event.
    ListenerId AddListener(Callback callback) {
        return Add(Handle<Component>(), false, std::move(callback));
    }
    // A listener called only while `owner` exists.
    ListenerId AddListener(Component& owner, Callback callback) {
        return Add(Handle<Component>(owner), true, std::move(callback));
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id) l.removed = true;
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].bound && !listeners_[i].owner) {
                listeners_[i].removed = true;
                continue;
            }
            // Hold the callback itself: a listener may add listeners and move the vector.
            std::shared_ptr<Callback> call = listeners_[i].callback;
            (*call)(args...);
        }
        --depth_;
        Compact();
    }

  private:
    struct Listener {
        ListenerId id = 0;
        Handle<Component> owner;
        bool bound = false;
        bool removed = false;
        std::shared_ptr<Callback> callback;
    };

    ListenerId Add(Handle<Component> owner, bool bound, Callback callback) {
        ListenerId id = ++nextId_;
        listeners_.push_back(
            {id, owner, bound, false, std::make_shared<Callback>(std::move(callback))});
        return id;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace fc
