#pragma once
// One thing the platform reported, free of any platform library: the window
// system translates SDL's events into these, and tests feed them directly.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/platform/InputState.h"

namespace fc {

enum class PlatformEventKind : uint8_t {
    Quit,           // window closed or the system asked the app to end
    Background,     // the app went to the background (phone home button, minimised)
    Foreground,     // the app came back
    FocusLost,      // the window lost the focus to another window; stepping goes on
    Pointer,        // mouse button or finger: see pointer
    PointerMotion,  // mouse moved with no button held: remembered for the next delta, not passed on
    Key,            // see key / keyDown
    Resized,        // window size changed: see size, drawableSize
    PadAdded,       // a gamepad was plugged in (or found at start) and opened: see padId
    PadRemoved,     // a gamepad was unplugged: see padId
    PadButton,      // see padId, padControl, keyDown
    PadAxis,        // see padId, padControl, padValue
    GraphicsReset,  // the OpenGL context was lost and a new one is current: every GPU
                    // object (programs, buffers, textures) must be made again
};

struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::Quit;
    // Pointer: id (kMousePointer for the mouse), phase and position in window
    // pixels; the dispatcher works out the delta.
    int64_t pointerId = kMousePointer;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0.0f};
    // Key: the lower-case key name ("f", "space", "escape") and its direction.
    const char* key = "";
    bool keyDown = true;
    bool keyRepeat = false;
    // Pad events: the pad's id for this run (stays the same while it is
    // plugged in), the button or axis name ("a", "start", "dpleft",
    // "leftshoulder", "rightx", "righttrigger"), a static string, and for
    // an axis its value after the dead zone: sticks -1..1 (+x right, +y
    // pulled toward the player), triggers 0..1. PadButton uses keyDown.
    int32_t padId = 0;
    const char* padControl = "";
    float padValue = 0.0f;
    // Resized: window size and drawable size in pixels.
    Vec2 size{0.0f};
    Vec2 drawableSize{0.0f};
};

}  // namespace fc
