#pragma once
// Applies platform events to the game: pointers and keys into an
// InputState (with each pointer's delta since its previous event), going
// to the background and back into the main loop's pause, going to the
// background or losing the window's focus into the InputState's
// focusLosses (for the game's own pause), and the quit request.

#include <functional>
#include <unordered_map>

#include "engine/platform/InputState.h"
#include "engine/window/PlatformEvent.h"

namespace fc {

class MainLoop;

class EventDispatcher {
public:
    explicit EventDispatcher(InputState& input) : input_(input) {}

    // The loop paused in the background and resumed in the foreground (may be null).
    void SetMainLoop(MainLoop* loop) { loop_ = loop; }
    // Called on Resized with the window and drawable sizes.
    void SetResizeHandler(std::function<void(Vec2, Vec2)> handler) { onResize_ = std::move(handler); }

    void Dispatch(const PlatformEvent& e);

    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    bool InBackground() const { return background_; }

private:
    void DispatchPointer(const PlatformEvent& e);

    InputState& input_;
    MainLoop* loop_ = nullptr;
    std::function<void(Vec2, Vec2)> onResize_;
    std::unordered_map<int64_t, Vec2> lastPosition_;  // per pointer id
    bool quit_ = false;
    bool background_ = false;
};

}  // namespace fc
