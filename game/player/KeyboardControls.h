#pragma once
// The desktop keyboard in place of the HUD's touch buttons:
//   left / a: lean left      right / d: lean right     down / s: back to the middle
//   n / return: next cover   space: fire (held)        f: fire (held, the input step's own key)
//   r: reload                z: sights                 e / q: next / previous weapon
//   c: camera mode           x: crouch                 g: grenade (held)
// Presses become the same calls and flag writes the HUD makes.

#include "engine/core/Component.h"

namespace fc {

class KeyboardControls : public Component {
public:
    // One line listing the keys, for the terminal.
    static const char* HelpLine();

protected:
    void OnUpdate() override;
};

}  // namespace fc
