#pragma once
// The game window with its OpenGL context (3.3 core on desktop, ES 3.0 on
// phones), made current on the calling thread. High-DPI aware: the drawable
// may have more pixels than the window has screen units.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/window/PlatformEvent.h"
#include "engine/window/WindowOptions.h"

namespace fc {

class Window {
  public:
    // Opens the window and its context; nullptr with `error` filled when that
    // cannot be done (no display, no OpenGL). The video driver is always chosen
    // explicitly: "offscreen" for VideoMode::Offscreen, else SDL_VIDEODRIVER
    // when set, else wayland or x11 by the display variables.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Whether a display server is named in the environment.
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Vec2 Size() const;          // screen units (window pixels of input and the 2D layer)
    Vec2 DrawableSize() const;  // framebuffer pixels
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    void Present();
    // The next translated platform event; false when none is waiting.
    // Gamepads are opened when plugged in (or found at start) and closed
    // when unplugged, on the way through.
    bool PollEvent(PlatformEvent& out);
    const char* DriverName() const;
    // Whether presenting waits for the display's refresh: false when it was
    // not asked for, when the driver refused it, and on the offscreen driver
    // (no display to wait for).
    bool VsyncOn() const;
    // The refresh rate of the display the window is on; 0 when unknown. [Hz]
    int RefreshRate() const;
    // "OpenGL version / renderer" of the context.
    std::string ContextDescription() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace fc
