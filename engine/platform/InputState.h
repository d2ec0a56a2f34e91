#pragma once
// What the player did since the previous frame, in a form free of any
// platform library: pointers (mouse or fingers, each by id), keys, the
// look axes and the gamepad (all pads plugged in read as one). The window system fills it before
// the frame's updates; tests and the headless mode fill it by hand. Screen positions are in window
// pixels with (0, 0) at the top left.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    int64_t pointerId = 0;  // the mouse is kMousePointer; fingers use their own ids
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0.0f};  // window pixels
    Vec2 delta{0.0f};     // pixels moved since this pointer's previous event
};

inline constexpr int64_t kMousePointer = -1;

// Key codes are the platform's key names turned lower-case ("f", "space", "escape", "left").
struct KeyEvent {
    const char* key = "";
    bool down = true;
};

class InputState {
  public:
    // Clears this frame's events; pointers still held stay held.
    void BeginFrame();
    void Push(const PointerEvent& e);
    void PushKey(const char* key, bool down);

    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    bool KeyDown(const char* key) const;  // went down this frame
    bool KeyUp(const char* key) const;    // went up this frame
    bool KeyHeld(const char* key) const;  // is down now
    // "Mouse X" / "Mouse Y": pointer movement this frame in pixels scaled by
    // kAxisScale, +X right, +Y up.
    float MouseX() const { return mouseDelta_.x * kAxisScale; }
    float MouseY() const { return -mouseDelta_.y * kAxisScale; }
    static constexpr float kAxisScale = 0.1f;

    // Gamepad buttons by name ("a", "b", "x", "y", "start", "back",
    // "leftshoulder", "rightshoulder", "leftstick", "rightstick", "dpup",
    // "dpdown", "dpleft", "dpright"). The names must outlive the frame.
    void PushPadButton(const char* button, bool down);
    bool PadButtonDown(const char* button) const;  // went down this frame
    bool PadButtonUp(const char* button) const;    // went up this frame
    bool PadButtonHeld(const char* button) const;  // is down now
    // Gamepad axes by name after the dead zone: "leftx", "lefty", "rightx",
    // "righty" -1..1 (+x right, +y pulled toward the player),
    // "lefttrigger", "righttrigger" 0..1. An axis keeps its value until it
    // changes; one never reported reads 0. Values are held to -1..1.
    void SetPadAxis(const char* axis, float value);
    float PadAxis(const char* axis) const;
    int padsConnected = 0;  // gamepads plugged in and opened

    Vec2 windowSize{1280.0f, 720.0f};  // pixels
    // Times the app went to the background or its window lost the focus.
    // Only rises, never cleared by BeginFrame: a frame after a span in the
    // background still sees the rise. Wraps after 2^32 losses.
    uint32_t focusLosses = 0;

  private:
    struct PadAxisValue {
        const char* axis;
        float value;
    };
    std::vector<PointerEvent> pointerEvents_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<const char*> held_;
    std::vector<KeyEvent> padEvents_;
    std::vector<const char*> padHeld_;
    std::vector<PadAxisValue> padAxes_;
    Vec2 mouseDelta_{0.0f};
};

}  // namespace fc
