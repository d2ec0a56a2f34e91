// Gamepads through the real window: one plugged in after the window opened
// is opened and reported with its instance id, its buttons and sticks come
// through under their names, and unplugging it is reported too. SDL's
// virtual gamepad stands in for a real one.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/window/Window.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/SoftwareGlDriver.h"

namespace fc {
namespace {

// SDL's joystick layer loads the device library (udev) itself and unloads
// it when the window closes; the leak checker then reports the library's
// own context as lost. Loaded once more, never to be unloaded, it stays
// reachable. Returns whether it was there to pin.
bool PinDeviceLibrary() {
    static const bool pinned = dlopen("libudev.so.1", RTLD_NOW | RTLD_NODELETE) != nullptr;
    return pinned;
}

// Polls until an event of `kind` comes, or gives up after a bounded number of polls.
bool PollFor(Window& window, PlatformEventKind kind, PlatformEvent& out) {
    for (int i = 0; i < 200; ++i) {
        SDL_JoystickUpdate();
        while (window.PollEvent(out)) {
            if (out.kind == kind) return true;
        }
    }
    return false;
}

TEST(GamepadHotPlugTest, APadPluggedInIsOpenedAndItsControlsArrive) {
    Log::SetEcho(false);
    struct DriverReset {
        ~DriverReset() {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        }
    } reset;
    test::PinSoftwareGlDriver();
    PinDeviceLibrary();
    // SDL drops pad input while no window has the focus, and the offscreen
    // window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowOptions options;
    options.width = options.height = 64;
    options.vsync = false;
    options.mode = VideoMode::Offscreen;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) {
        FC_NO_OPENGL("no window through the offscreen driver: " << error);
    }
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the window starts the pads";

    // A first pad in and out: the next one's instance id then differs from
    // its device index, and the window keeps working after an unplug.
    PlatformEvent e;
    const int first = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadAdded, e));
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0) << SDL_GetError();
    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadRemoved, e));

    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);  // the test's own handle, to move the controls
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    const int32_t id = SDL_JoystickInstanceID(stick);
    ASSERT_NE(id, device);

    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadAdded, e));
    EXPECT_EQ(e.padId, id) << "the instance id, not the device index";

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadButton, e));
    EXPECT_STREQ(e.padControl, "start");
    EXPECT_TRUE(e.keyDown);
    EXPECT_EQ(e.padId, id);

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MAX);
    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadAxis, e));
    while (std::strcmp(e.padControl, "rightx") != 0) {
        ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadAxis, e)) << "no right stick motion";
    }
    EXPECT_FLOAT_EQ(e.padValue, 1.0f);

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    ASSERT_TRUE(PollFor(*window, PlatformEventKind::PadRemoved, e));
    EXPECT_EQ(e.padId, id);
}

}  // namespace
}  // namespace fc
