#pragma once
// Turns SDL events into PlatformEvents. Engine-internal: only the window
// adapter uses it. Key names are kept here for the whole run, so the
// pointers handed to InputState stay valid.
//
// Gamepads: every pad event carries the pad's joystick instance id, the
// added event too (SDL gives it the device index; the window opens the pad
// and puts the instance id in before translating).

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/window/PlatformEvent.h"

union SDL_Event;
struct SDL_Window;

namespace fc {

class SdlEventTranslator {
  public:
    // Parts of an axis's travel read as zero: a stick at rest is never
    // centred exactly, and a trigger at rest may read a little.
    static constexpr float kStickDeadZone = 0.24f;
    static constexpr float kTriggerDeadZone = 0.12f;

    // False when the event means nothing to the game.
    bool Translate(const SDL_Event& in, SDL_Window* window, PlatformEvent& out);

  private:
    const char* KeyName(int32_t keycode);
    std::unordered_set<std::string> keyNames_;
};

}  // namespace fc
