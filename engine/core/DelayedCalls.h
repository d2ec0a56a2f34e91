#pragma once
// Operations run once after a delay in game time, owned by a component
// (Component::CallAfter). Storage is reused, so a frame with nothing pending
// or due allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fc {

struct Time;
class Component;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void Add(Component& owner, float seconds, std::function<void()> call);
    void CancelAllOf(Component& owner);
    // Runs every call whose time has come (never one added in this same frame).
    void Tick();
    size_t PendingCount() const;

private:
    struct Entry {
        Component* owner = nullptr;  // cleared by CancelAllOf before the owner goes
        double dueAt = 0.0;
        uint64_t frame = 0;
        std::function<void()> call;
    };
    const Time& time_;
    std::vector<Entry> entries_;
};

}  // namespace fc
