#include "engine/platform/InputState.h"

#include <algorithm>
#include <cstring>

namespace fc {

namespace {
bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

void InputState::BeginFrame() {
    pointerEvents_.clear();
    keyEvents_.clear();
    mouseDelta_ = Vec2(0.0f);
}

void InputState::Push(const PointerEvent& e) {
    pointerEvents_.push_back(e);
    if (e.phase == PointerPhase::Move) mouseDelta_ += e.delta;
}

void InputState::PushKey(const char* key, bool down) {
    keyEvents_.push_back({key, down});
    auto it = std::find_if(held_.begin(), held_.end(), [&](const char* k) { return Same(k, key); });
    if (down && it == held_.end()) held_.push_back(key);
    if (!down && it != held_.end()) held_.erase(it);
}

bool InputState::KeyDown(const char* key) const {
    return std::any_of(keyEvents_.begin(), keyEvents_.end(),
                       [&](const KeyEvent& e) { return e.down && Same(e.key, key); });
}

bool InputState::KeyUp(const char* key) const {
    return std::any_of(keyEvents_.begin(), keyEvents_.end(),
                       [&](const KeyEvent& e) { return !e.down && Same(e.key, key); });
}

bool InputState::KeyHeld(const char* key) const {
    return std::any_of(held_.begin(), held_.end(), [&](const char* k) { return Same(k, key); });
}

}  // namespace fc
