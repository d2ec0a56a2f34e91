#pragma once
// Applies platform events to the game: pointers and keys into an
// InputState (with each pointer's delta since its previous event), going
// to the background and back into the main loop's pause and the sound's,
// going to the background or losing the window's focus into the
// InputState's focusLosses (for the game's own pause), and the quit request.
//
// Background and foreground: the platform may report one change several
// times (a window hidden and minimised, a phone's "will" and "did"); only
// the first Background of a span pauses and counts a loss, and only the
// first Foreground after it resumes. A Foreground with no Background
// before it does nothing. Sound paused by someone else before the span
// stays paused after it.
//
// Gamepads: every pad plugged in drives the same InputState. A button
// reads held while any pad holds it (down when the first presses it, up
// when the last lets go); an axis reads the pad pushing it furthest. A pad
// unplugged lets go of its buttons and axes.

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/InputState.h"
#include "engine/window/PlatformEvent.h"

namespace fc {

class AudioSystem;
class MainLoop;

class EventDispatcher {
  public:
    explicit EventDispatcher(InputState& input) : input_(input) {}

    // The loop paused in the background and resumed in the foreground (may be null).
    void SetMainLoop(MainLoop* loop) { loop_ = loop; }
    // The sound paused in the background and resumed in the foreground (may be null).
    void SetAudio(AudioSystem* audio) { audio_ = audio; }
    // Called on Resized with the window and drawable sizes.
    void SetResizeHandler(std::function<void(Vec2, Vec2)> handler) {
        onResize_ = std::move(handler);
    }

    void Dispatch(const PlatformEvent& e);

    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    bool InBackground() const { return background_; }

  private:
    struct Pad {
        std::vector<const char*> held;                    // button names (static strings)
        std::vector<std::pair<const char*, float>> axes;  // axis name (static string), value
    };
    void EnterBackground();
    void EnterForeground();
    void DispatchPointer(const PlatformEvent& e);
    void PadButton(int32_t pad, const char* button, bool down);
    void PadAxis(int32_t pad, const char* axis, float value);
    void RemovePad(int32_t pad);
    bool AnyPadHolds(const char* button) const;

    InputState& input_;
    MainLoop* loop_ = nullptr;
    AudioSystem* audio_ = nullptr;
    std::function<void(Vec2, Vec2)> onResize_;
    std::unordered_map<int64_t, Vec2> lastPosition_;  // per pointer id
    std::unordered_map<int32_t, Pad> pads_;           // per pad id
    bool quit_ = false;
    bool background_ = false;
    bool audioPausedHere_ = false;  // this span's Background paused the sound
};

}  // namespace fc
