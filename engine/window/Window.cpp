#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/window/SdlEventTranslator.h"

namespace fc {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlEventTranslator translator;
    bool fullscreen = false;
    bool vsync = false;        // presenting waits for the refresh
    bool padsStarted = false;  // the game controller subsystem is up
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;  // opened, by instance id

    // Opens the pad SDL just found and puts its instance id into the event
    // in place of the device index; false when it cannot be opened.
    bool OpenPad(SDL_Event& e);
    void ClosePad(SDL_JoystickID id);

    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool Window::Impl::OpenPad(SDL_Event& e) {
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (pad == nullptr) {
        Log::Line(std::string("Gamepad found but not opened: ") + SDL_GetError());
        return false;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!pads.emplace(id, pad).second) {
        // Reported twice (at start and as plugged in): SDL counted a second opening.
        SDL_GameControllerClose(pad);
    } else {
        const char* name = SDL_GameControllerName(pad);
        Log::Line(std::string("Gamepad connected: ") + (name != nullptr ? name : "unnamed"));
    }
    e.cdevice.which = id;
    return true;
}

void Window::Impl::ClosePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    Log::Line("Gamepad disconnected");
}

namespace {

// The driver to ask for, or empty with `error` filled. SDL's own fallback
// order tries drivers that then fail with confusing lines, so it is never used.
std::string ChooseDriver(VideoMode mode, std::string& error) {
    if (mode == VideoMode::Offscreen) return "offscreen";
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced != nullptr && forced[0] != '\0') return forced;
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) return "wayland";
    if (std::getenv("DISPLAY") != nullptr) return "x11";
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return {};
}

void SetContextAttributes(bool es) {
#if defined(__ANDROID__)
    es = true;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

void SetInputHints() {
    // Fingers arrive as finger events only, the mouse as mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

bool Window::DisplayAvailable() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::string driver = ChooseDriver(options.mode, error);
    if (driver.empty()) return nullptr;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    SetInputHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "video driver " + driver + " did not start: " + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();  // from here on its destructor shuts video down again
    // Pads plugged in now arrive as added events on the first poll. Without
    // the subsystem the game still plays by touch, mouse and keys.
    impl->padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->padsStarted) Log::Line(std::string("No gamepads: ") + SDL_GetError());
    SetContextAttributes(options.openGlEs);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (impl->window == nullptr) {
        error = "no window on " + driver + ": " + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context == nullptr) {
        error = std::string(options.openGlEs ? "no OpenGL ES 3.0" : "no OpenGL 3.3") +
                " context on " + driver + ": " + SDL_GetError();
        return nullptr;
    }
    impl->fullscreen = options.fullscreen;
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::Line("Vertical sync is not available on " + driver + "; frames are not paced");
    } else {
        // An offscreen surface accepts the interval but has no refresh to wait for.
        impl->vsync = options.vsync && driver != "offscreen";
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Vec2(w, h);
}

Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return Vec2(w, h);
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
        0) {
        impl_->fullscreen = fullscreen;
    }
}

bool Window::Fullscreen() const {
    return impl_->fullscreen;
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

bool Window::PollEvent(PlatformEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_CONTROLLERDEVICEADDED && !impl_->OpenPad(e)) continue;
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) impl_->ClosePad(e.cdevice.which);
        if (impl_->translator.Translate(e, impl_->window, out)) return true;
    }
    return false;
}

bool Window::VsyncOn() const {
    return impl_->vsync;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

const char* Window::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "none";
}

std::string Window::ContextDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " / " +
           (renderer != nullptr ? renderer : "?");
}

}  // namespace fc
