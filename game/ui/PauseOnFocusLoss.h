#pragma once
// Opens the pause screen (through the HUD on the same object) when the app
// goes to the background or its window loses the focus while the mission
// runs, so a player who comes back finds the game paused instead of already
// under fire. Nothing happens while game time already stands (paused, a
// result screen) or a load is under way. Reads the World's InputSystem;
// without one it does nothing.

#include <cstdint>

#include "engine/core/Component.h"

namespace fc {

class PauseOnFocusLoss : public Component {
  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    uint32_t seen_ = 0;  // the input's focusLosses already acted on
};

}  // namespace fc
