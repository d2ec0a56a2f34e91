#include "engine/window/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fc {

namespace {

bool TranslateWindowEvent(const SDL_WindowEvent& w, SDL_Window* window, PlatformEvent& out) {
    switch (w.event) {
        // A window may report hiding and minimising (and showing and
        // restoring) both, in either order: the dispatcher acts on the first
        // of each span only.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            out.kind = PlatformEventKind::Background;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            out.kind = PlatformEventKind::Foreground;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = PlatformEventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            out.kind = PlatformEventKind::Resized;
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            out.size = Vec2(ww, wh);
            out.drawableSize = Vec2(dw, dh);
            return true;
        }
        default:
            return false;
    }
}

Vec2 FingerPosition(const SDL_TouchFingerEvent& f, SDL_Window* window) {
    // Finger positions come as 0..1 across the window.
    int ww = 1, wh = 1;
    if (window != nullptr) SDL_GetWindowSize(window, &ww, &wh);
    return {f.x * static_cast<float>(ww), f.y * static_cast<float>(wh)};
}

// A raw axis position (-32768..32767) as -1..1 with the dead zone cut out:
// a stick at rest never reads exactly zero, and what is left is stretched
// so the edge of the dead zone is 0 and the stop is 1.
float PadAxisValue(Sint16 raw, bool trigger) {
    const float deadZone =
        trigger ? SdlEventTranslator::kTriggerDeadZone : SdlEventTranslator::kStickDeadZone;
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    float size = std::fabs(v);
    if (size <= deadZone) return 0.0f;
    return std::copysign((size - deadZone) / (1.0f - deadZone), v);
}

bool TranslatePad(const SDL_Event& in, PlatformEvent& out) {
    switch (in.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            out.kind = in.type == SDL_CONTROLLERDEVICEADDED ? PlatformEventKind::PadAdded
                                                            : PlatformEventKind::PadRemoved;
            out.padId = in.cdevice.which;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(in.cbutton.button));
            if (name == nullptr) return false;
            out.kind = PlatformEventKind::PadButton;
            out.padId = in.cbutton.which;
            out.padControl = name;
            out.keyDown = in.type == SDL_CONTROLLERBUTTONDOWN;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(in.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (name == nullptr) return false;
            out.kind = PlatformEventKind::PadAxis;
            out.padId = in.caxis.which;
            out.padControl = name;
            out.padValue =
                PadAxisValue(in.caxis.value, axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                                 axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

const char* SdlEventTranslator::KeyName(int32_t keycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return keyNames_.insert(name).first->c_str();
}

bool SdlEventTranslator::Translate(const SDL_Event& in, SDL_Window* window, PlatformEvent& out) {
    out = PlatformEvent{};
    switch (in.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.kind = PlatformEventKind::Quit;
            return true;
        // The phone says "will" and then "did" for each change. Going away
        // counts from the first, so nothing more is drawn or heard; coming
        // back only from the second, since the surface to draw on may not
        // be there yet while the app is still on its way to the front.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            out.kind = PlatformEventKind::Background;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.kind = PlatformEventKind::Foreground;
            return true;
        case SDL_RENDER_DEVICE_RESET:
            out.kind = PlatformEventKind::GraphicsReset;
            return true;
        case SDL_WINDOWEVENT:
            return TranslateWindowEvent(in.window, window, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (in.button.which == SDL_TOUCH_MOUSEID || in.button.button != SDL_BUTTON_LEFT)
                return false;
            out.kind = PlatformEventKind::Pointer;
            out.pointerId = kMousePointer;
            out.phase = in.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            out.position = Vec2(in.button.x, in.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (in.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = (in.motion.state & SDL_BUTTON_LMASK) != 0 ? PlatformEventKind::Pointer
                                                                 : PlatformEventKind::PointerMotion;
            out.pointerId = kMousePointer;
            out.phase = PointerPhase::Move;
            out.position = Vec2(in.motion.x, in.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.kind = PlatformEventKind::Pointer;
            // Finger ids are small numbers per touch device; kMousePointer (-1) is never one.
            out.pointerId = static_cast<int64_t>(in.tfinger.fingerId);
            out.phase = in.type == SDL_FINGERDOWN ? PointerPhase::Down
                        : in.type == SDL_FINGERUP ? PointerPhase::Up
                                                  : PointerPhase::Move;
            out.position = FingerPosition(in.tfinger, window);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = PlatformEventKind::Key;
            out.key = KeyName(in.key.keysym.sym);
            out.keyDown = in.type == SDL_KEYDOWN;
            out.keyRepeat = in.key.repeat != 0;
            return true;
        default:
            return TranslatePad(in, out);
    }
}

}  // namespace fc
