#pragma once
// Turns SDL events into PlatformEvents. Engine-internal: only the window
// adapter uses it. Key names are kept here for the whole run, so the
// pointers handed to InputState stay valid.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/window/PlatformEvent.h"

union SDL_Event;
struct SDL_Window;

namespace fc {

class SdlEventTranslator {
public:
    // False when the event means nothing to the game.
    bool Translate(const SDL_Event& in, SDL_Window* window, PlatformEvent& out);

private:
    const char* KeyName(int32_t keycode);
    std::unordered_set<std::string> keyNames_;
};

}  // namespace fc
