#pragma once
// Hands the touch player's pointer events to the game the way the platform
// hands a finger's: through the run's EventDispatcher into the world's
// input, which the interface and the game read, and into the run's
// recording when there is one. So a run with the touch player and the
// replay of its recording take the same path, and the replay needs no
// scripted player.
//
// The touch player takes the interface's input over for its own; each pass
// this gives it back to the world's input and forwards what the touch
// player queued in its last frame. The touch player must be given no
// windowInput: its removal then leaves the interface without input, which is
// how this sees it go.

namespace fc {

class EventDispatcher;
class InputRecording;
class InputState;
class UiSystem;

class TouchInputBridge {
  public:
    // `recording` may be null. All must outlive this bridge.
    TouchInputBridge(UiSystem& ui, InputState& worldInput, EventDispatcher& dispatcher,
                     InputRecording* recording);

    // Once a pass, after the platform's own events and before the frame.
    void Pass();

  private:
    UiSystem& ui_;
    InputState& worldInput_;
    EventDispatcher& dispatcher_;
    InputRecording* recording_;
    const InputState* touch_ = nullptr;  // the touch player's input, while it is there
};

}  // namespace fc
