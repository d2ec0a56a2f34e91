/*
 * Keeps pending calls in one list and runs the due ones in the order they were added, not by due
 * time. Finished and cancelled entries are only marked by a null owner; Tick erases them after its
 * loop, so a running call can add or cancel others without shifting the indices.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace fc {

void DelayedCalls::Add(Component& owner, float seconds, std::function<void()> call) {
    entries_.push_back({&owner, time_.gameTime + static_cast<double>(seconds), time_.frameCount,
                        std::move(call)});
    ++owner.delayedCount_;
}

void DelayedCalls::CancelAllOf(Component& owner) {
    for (Entry& e : entries_) {
        if (e.owner == &owner) {
            e.owner = nullptr;
            e.call = nullptr;
        }
    }
    owner.delayedCount_ = 0;
}

void DelayedCalls::Tick() {
    bool ranAny = false;
    // Calls may add calls; index access survives the vector growing.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // A call added in frame 10, even with no delay, waits for frame 11 or later.
        if (e.owner == nullptr || e.frame >= time_.frameCount ||
            time_.gameTime + kTimeTolerance < e.dueAt) {
            continue;
        }
        // The entry is retired before the call runs: the call may grow the vector, leaving `e`
        // dangling, or cancel its owner's calls, which zeroes the count.
        std::function<void()> call = std::move(e.call);
        Component* owner = e.owner;
        e.owner = nullptr;
        --owner->delayedCount_;
        ranAny = true;
        if (call) call();
    }
    if (ranAny || !entries_.empty()) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.owner == nullptr; }),
                       entries_.end());
    }
}

size_t DelayedCalls::PendingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.owner != nullptr; }));
}

}  // namespace fc
