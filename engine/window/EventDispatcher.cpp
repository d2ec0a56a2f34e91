#include "engine/window/EventDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

namespace fc {

void EventDispatcher::Dispatch(const PlatformEvent& e) {
    switch (e.kind) {
        case PlatformEventKind::Quit:
            quit_ = true;
            break;
        case PlatformEventKind::Background:
            // Only the stepping stops: the time scale the game set stays as it is.
            if (!background_) Log::Line("App in the background: paused");
            if (!background_) ++input_.focusLosses;
            background_ = true;
            if (loop_ != nullptr) loop_->SetPaused(true);
            break;
        case PlatformEventKind::FocusLost:
            ++input_.focusLosses;
            break;
        case PlatformEventKind::Foreground:
            if (background_) Log::Line("App in the foreground: resumed");
            background_ = false;
            if (loop_ != nullptr) loop_->SetPaused(false);
            break;
        case PlatformEventKind::Pointer:
        case PlatformEventKind::PointerMotion:
            DispatchPointer(e);
            break;
        case PlatformEventKind::Key:
            if (!e.keyRepeat) input_.PushKey(e.key, e.keyDown);
            break;
        case PlatformEventKind::Resized:
            input_.windowSize = e.size;
            if (onResize_) onResize_(e.size, e.drawableSize);
            break;
    }
}

void EventDispatcher::DispatchPointer(const PlatformEvent& e) {
    auto it = lastPosition_.find(e.pointerId);
    Vec2 delta = (it == lastPosition_.end() || e.phase == PointerPhase::Down)
                     ? Vec2(0.0f)
                     : e.position - it->second;
    if (e.phase == PointerPhase::Up && e.pointerId != kMousePointer) {
        // A lifted finger's id may come back for a new touch: start it afresh.
        if (it != lastPosition_.end()) lastPosition_.erase(it);
    } else {
        lastPosition_[e.pointerId] = e.position;
    }
    // A mouse moving with no button held is no pointer event: pointers move
    // only while pressed, as fingers do, so aiming works the same on both.
    if (e.kind == PlatformEventKind::PointerMotion) return;
    input_.Push({e.pointerId, e.phase, e.position, delta});
}

}  // namespace fc
