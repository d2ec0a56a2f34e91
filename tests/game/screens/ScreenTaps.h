#pragma once
// Presses of the screens' buttons as a finger gives them: a press and a
// release at the middle of the button, routed by the interface system from
// its latest layout (step a frame after opening a screen).

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fc::test {

// The first object named `name` in the tree below `root` (inactive ones too).
inline GameObject* FindBelow(GameObject& root, std::string_view name) {
    for (Transform* child : root.transform.Children()) {
        GameObject& o = child->Owner();
        if (o.name == name) return &o;
        if (GameObject* found = FindBelow(o, name)) return found;
    }
    return nullptr;
}

// Taps the button named `button` on the screen `screen`; false (with a
// test failure) when it is missing or not laid out.
inline bool TapButton(UiSystem& ui, GameObject& screen, std::string_view button) {
    GameObject* target = FindBelow(screen, button);
    RectTransform* rect = target != nullptr ? target->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr || !rect->HasLayout() || !target->ActiveInHierarchy()) {
        ADD_FAILURE() << "no laid-out button " << button << " on " << screen.name;
        return false;
    }
    const Vec2 at = rect->WindowRect().Center();
    if (ui.HitTest(at) != target) {
        ADD_FAILURE() << button << " on " << screen.name << " is covered at its middle";
        return false;
    }
    ui.RoutePointers(
        {{7, PointerPhase::Down, at, {0.0f, 0.0f}}, {7, PointerPhase::Up, at, {0.0f, 0.0f}}});
    return true;
}

}  // namespace fc::test
