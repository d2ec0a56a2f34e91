/*
 * Collects input as it is pushed and answers questions about it by name. Keys and pad buttons
 * share the same helpers, each with an event list for the frame and a list of what is held.
 * BeginFrame empties the events and the pointer movement, while held names and axis values carry
 * over.
 */
#include "engine/platform/InputState.h"

#include <algorithm>
#include <cstring>

namespace fc {

namespace {
// Names are compared by their text, so equal names at different addresses match.
bool Same(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

void Record(std::vector<KeyEvent>& events, std::vector<const char*>& held, const char* name,
            bool down) {
    // The event is stored even when the state does not change, so a repeated press reports down
    // again but is held once. A press and release within one frame report both down and up, and
    // not held.
    events.push_back({name, down});
    auto it = std::find_if(held.begin(), held.end(), [&](const char* k) { return Same(k, name); });
    // Only the pointer is kept, so the text must stay valid until the release.
    if (down && it == held.end()) held.push_back(name);
    if (!down && it != held.end()) held.erase(it);
}

bool Happened(const std::vector<KeyEvent>& events, const char* name, bool down) {
    return std::any_of(events.begin(), events.end(),
                       [&](const KeyEvent& e) { return e.down == down && Same(e.key, name); });
}

bool Held(const std::vector<const char*>& held, const char* name) {
    return std::any_of(held.begin(), held.end(), [&](const char* k) { return Same(k, name); });
}
}  // namespace

void InputState::BeginFrame() {
    pointerEvents_.clear();
    keyEvents_.clear();
    padEvents_.clear();
    mouseDelta_ = Vec2(0.0f);
}

void InputState::Push(const PointerEvent& e) {
    pointerEvents_.push_back(e);
    // Movement adds up over the frame and over all pointers: moves of (3, 0) and (2, -1) give (5,
    // -1), which reads as MouseX 0.5 and MouseY 0.1.
    if (e.phase == PointerPhase::Move) mouseDelta_ += e.delta;
}

void InputState::PushKey(const char* key, bool down) {
    Record(keyEvents_, held_, key, down);
}

bool InputState::KeyDown(const char* key) const {
    return Happened(keyEvents_, key, true);
}

bool InputState::KeyUp(const char* key) const {
    return Happened(keyEvents_, key, false);
}

bool InputState::KeyHeld(const char* key) const {
    return Held(held_, key);
}

void InputState::PushPadButton(const char* button, bool down) {
    Record(padEvents_, padHeld_, button, down);
}

bool InputState::PadButtonDown(const char* button) const {
    return Happened(padEvents_, button, true);
}

bool InputState::PadButtonUp(const char* button) const {
    return Happened(padEvents_, button, false);
}

bool InputState::PadButtonHeld(const char* button) const {
    return Held(padHeld_, button);
}

void InputState::SetPadAxis(const char* axis, float value) {
    // NaN fails both comparisons and becomes 0.
    value = value >= -1.0f ? (value <= 1.0f ? value : 1.0f) : (value < -1.0f ? -1.0f : 0.0f);
    for (PadAxisValue& a : padAxes_) {
        if (!Same(a.axis, axis)) continue;
        a.value = value;
        return;
    }
    // The first report of an axis adds its entry, which is never removed, so the name must live as
    // long as this object.
    padAxes_.push_back({axis, value});
}

float InputState::PadAxis(const char* axis) const {
    for (const PadAxisValue& a : padAxes_) {
        if (Same(a.axis, axis)) return a.value;
    }
    return 0.0f;
}

}  // namespace fc
