#include "engine/window/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

namespace fc {

void EventDispatcher::Dispatch(const PlatformEvent& e) {
    switch (e.kind) {
        case PlatformEventKind::Quit:
            quit_ = true;
            break;
        case PlatformEventKind::Background:
            EnterBackground();
            break;
        case PlatformEventKind::FocusLost:
            ++input_.focusLosses;
            break;
        case PlatformEventKind::Foreground:
            EnterForeground();
            break;
        case PlatformEventKind::GraphicsReset:
            break;  // the window system rebuilds the renderer's objects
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
        case PlatformEventKind::PadAdded:
            pads_.try_emplace(e.padId);  // SDL may report a pad twice
            input_.padsConnected = static_cast<int>(pads_.size());
            break;
        case PlatformEventKind::PadRemoved:
            RemovePad(e.padId);
            break;
        case PlatformEventKind::PadButton:
            PadButton(e.padId, e.padControl, e.keyDown);
            break;
        case PlatformEventKind::PadAxis:
            PadAxis(e.padId, e.padControl, e.padValue);
            break;
    }
}

void EventDispatcher::EnterBackground() {
    if (background_) return;
    background_ = true;
    Log::Line("App in the background: paused");
    ++input_.focusLosses;
    // Only the stepping stops: the time scale the game set stays as it is.
    if (loop_ != nullptr) loop_->SetPaused(true);
    audioPausedHere_ = audio_ != nullptr && !audio_->Paused();
    if (audioPausedHere_) audio_->SetPaused(true);
}

void EventDispatcher::EnterForeground() {
    if (!background_) return;
    background_ = false;
    Log::Line("App in the foreground: resumed");
    if (loop_ != nullptr) loop_->SetPaused(false);
    if (audioPausedHere_ && audio_ != nullptr) audio_->SetPaused(false);
    audioPausedHere_ = false;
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

bool EventDispatcher::AnyPadHolds(const char* button) const {
    for (const auto& [id, pad] : pads_) {
        for (const char* b : pad.held) {
            if (std::strcmp(b, button) == 0) return true;
        }
    }
    return false;
}

void EventDispatcher::PadButton(int32_t pad, const char* button, bool down) {
    // A press from a pad not known yet counts (its added event may come
    // later); a release from one not known holds nothing to let go.
    if (!down && pads_.find(pad) == pads_.end()) return;
    std::vector<const char*>& held = pads_[pad].held;
    input_.padsConnected = static_cast<int>(pads_.size());
    auto it = std::find_if(held.begin(), held.end(),
                           [&](const char* b) { return std::strcmp(b, button) == 0; });
    if (down == (it != held.end())) return;  // no change for this pad
    const bool wasHeld = AnyPadHolds(button);
    if (down) {
        held.push_back(button);
    } else {
        held.erase(it);
    }
    if (AnyPadHolds(button) != wasHeld) input_.PushPadButton(button, down);
}

namespace {
float* AxisOf(std::vector<std::pair<const char*, float>>& axes, const char* axis) {
    for (auto& [name, value] : axes) {
        if (std::strcmp(name, axis) == 0) return &value;
    }
    return nullptr;
}
}  // namespace

void EventDispatcher::PadAxis(int32_t pad, const char* axis, float value) {
    std::vector<std::pair<const char*, float>>& axes = pads_[pad].axes;
    if (float* known = AxisOf(axes, axis)) {
        *known = value;
    } else {
        axes.emplace_back(axis, value);
    }
    input_.padsConnected = static_cast<int>(pads_.size());
    float strongest = 0.0f;
    for (auto& [id, p] : pads_) {
        const float* v = AxisOf(p.axes, axis);
        if (v != nullptr && std::fabs(*v) > std::fabs(strongest)) strongest = *v;
    }
    input_.SetPadAxis(axis, strongest);
}

void EventDispatcher::RemovePad(int32_t pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    const std::vector<const char*> held = it->second.held;
    for (const char* button : held) PadButton(pad, button, false);
    const std::vector<std::pair<const char*, float>> axes = it->second.axes;
    for (const auto& [axis, value] : axes) PadAxis(pad, axis, 0.0f);
    pads_.erase(pad);
    input_.padsConnected = static_cast<int>(pads_.size());
}

}  // namespace fc
