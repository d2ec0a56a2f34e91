#pragma once
// Holds the World's InputState. Whoever delivers input (the window's event
// pump, or a test between frames) pushes into `state`; the frame's
// components read it; the frame's events are cleared at its end.

#include "engine/core/WorldSystem.h"
#include "engine/platform/InputState.h"

namespace fc {

class InputSystem : public WorldSystem {
public:
    InputState state;
    void OnEndOfFrame() override { state.BeginFrame(); }
};

}  // namespace fc
