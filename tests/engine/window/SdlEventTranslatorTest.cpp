// SDL's events in, our platform events out, through the translator the
// window polls with: quitting, background and foreground, resizing, the
// mouse, fingers scaled to window pixels, and the key names the keyboard
// map and the window's shortcuts look for, and gamepads: plugged in and
// out, their buttons by name and their axes past the dead zone. A window of SDL's dummy video
// driver (no display, no OpenGL) stands in for the game's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/window/SdlEventTranslator.h"

namespace fc {
namespace {

// Finger positions are multiplied by this size, so the expected pixels in the finger cases depend
// on both numbers.
constexpr int kWidth = 800;  // the dummy window, in screen units
constexpr int kHeight = 450;

// SDL_Event is a union, so the whole of it is zeroed before the type is set. A field that a helper
// below doesn't fill in is then 0 and not leftover stack bytes.
SDL_Event Of(uint32_t type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}
// With 1 x 1 in the event and 800 x 450 in the window, the resize case fails if the translator
// takes its size from the event's data.
SDL_Event WindowEvent(uint8_t what) {
    SDL_Event e = Of(SDL_WINDOWEVENT);
    e.window.event = what;
    e.window.data1 = 1;  // the translator asks the window, not the event
    e.window.data2 = 1;
    return e;
}
// which names the mouse. SDL_TOUCH_MOUSEID there marks a button event that SDL made from a touch;
// it has to be dropped, because the same touch also arrives as a finger event and would count
// twice.
SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event e = Of(type);
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// Here buttons is a mask of those held down, such as SDL_BUTTON_LMASK, not a single button number
// as in Button. With the left bit set the motion is a drag; with 0 it becomes PointerMotion.
SDL_Event Motion(uint32_t buttons, int x, int y, uint32_t which = 0) {
    SDL_Event e = Of(SDL_MOUSEMOTION);
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// x and y are fractions of the window: (0.25, 0.5) must come out as (0.25 * 800, 0.5 * 450) =
// (200, 225).
SDL_Event Finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e = Of(type);
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the keycode is filled in and the scancode stays 0, so the expected names have to come from
// the keycode.
SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e = Of(type);
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL itself puts a device index in which when a pad is added and an instance id when one is
// removed. The added case uses an instance id because the translator receives the event after the
// window has replaced the index.
SDL_Event PadDevice(uint32_t type, int32_t which) {
    SDL_Event e = Of(type);
    e.cdevice.which = which;
    return e;
}
// The state is derived from the type, so a press or release event can't contradict itself.
SDL_Event PadButtonEvent(uint32_t type, uint8_t button, int32_t which = 0) {
    SDL_Event e = Of(type);
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.cbutton.which = which;
    return e;
}
SDL_Event PadAxisEvent(uint8_t axis, int16_t value, int32_t which = 0) {
    SDL_Event e = Of(SDL_CONTROLLERAXISMOTION);
    e.caxis.axis = axis;
    e.caxis.value = value;
    e.caxis.which = which;
    return e;
}

// The base of the expected events. The fields left at their defaults count as well, because the
// test compares them all: a Quit must come out with the default key, position and pad fields.
PlatformEvent Kind(PlatformEventKind kind) {
    PlatformEvent e;
    e.kind = kind;
    return e;
}
PlatformEvent Resized() {
    PlatformEvent e = Kind(PlatformEventKind::Resized);
    e.size = e.drawableSize = Vec2(kWidth, kHeight);  // the dummy driver has no high-DPI drawable
    return e;
}
PlatformEvent Pointer(PlatformEventKind kind, int64_t id, PointerPhase phase, Vec2 at) {
    PlatformEvent e = Kind(kind);
    e.pointerId = id;
    e.phase = phase;
    e.position = at;
    return e;
}
PlatformEvent Key(const char* name, bool down, bool repeat = false) {
    PlatformEvent e = Kind(PlatformEventKind::Key);
    e.key = name;
    e.keyDown = down;
    e.keyRepeat = repeat;
    return e;
}

PlatformEvent Pad(PlatformEventKind kind, int32_t id) {
    PlatformEvent e = Kind(kind);
    e.padId = id;
    return e;
}
// A pad button reports its press in keyDown, the field that keys use, while its name goes in
// padControl and not in key.
PlatformEvent PadButton(const char* name, bool down, int32_t id = 0) {
    PlatformEvent e = Pad(PlatformEventKind::PadButton, id);
    e.padControl = name;
    e.keyDown = down;
    return e;
}
PlatformEvent PadAxis(const char* name, float value, int32_t id = 0) {
    PlatformEvent e = Pad(PlatformEventKind::PadAxis, id);
    e.padControl = name;
    e.padValue = value;
    return e;
}

// Raw positions across the dead zones: the stick's edge at 0.24 of its
// travel, the trigger's at 0.12.
constexpr int16_t kHalfStick = 20000;  // 0.6104 of the travel: (0.6104 - 0.24) / 0.76
// What lies beyond the dead zone is stretched back to 0..1, so the value grows from 0 at the edge
// instead of jumping to 0.24: (0.6104 - 0.24) / 0.76 is about 0.487.
constexpr float kHalfStickValue = (20000.0f / 32767.0f - 0.24f) / 0.76f;
constexpr int16_t kHalfTrigger = 16384;  // 0.5 of the travel: (0.5 - 0.12) / 0.88
// The same stretch with the trigger's smaller dead zone: (0.5 - 0.12) / 0.88 is about 0.432.
constexpr float kHalfTriggerValue = (16384.0f / 32767.0f - 0.12f) / 0.88f;

// One row of the table: the SDL event fed in, whether Translate should accept it, and the result.
// The label serves both as the printed value and, through CaseName, as part of the test's name.
struct Case {
    const char* what;
    SDL_Event in;
    bool translated;
    PlatformEvent out;  // read only when translated
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Case's namespace.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Parameterised test names may hold only letters, digits and underscores, so "pad d-pad left"
// becomes "pad_d_pad_left". Labels that differ only in punctuation would end up with the same
// name, which GoogleTest rejects.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// A dummy-driver window and a translator, as the game window holds them.
class SdlKeyNameTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on a window
    // being there.
    void SetUp() override {
        // The dummy driver offers itself only when asked for by name.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    // GoogleTest calls this even when SetUp failed, hence the null check. The window goes first
    // because it belongs to the video system shut down after it.
    void TearDown() override {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_VideoQuit();
    }
    SDL_Window* window_ = nullptr;
    SdlEventTranslator translator_;
};

// Adds the table row to the plain fixture's window and translator. The TEST_F tests further down
// use the plain fixture, which has no parameter to supply.
class SdlEventTranslatorTest : public SdlKeyNameTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SdlEventTranslatorTest, EventBecomesOursOrIsDropped) {
    const Case& c = GetParam();
    PlatformEvent out;
    // The output starts dirty on purpose: a translator that filled in only the fields of its own
    // kind would leave "stale" in key, and the comparison with a default key would fail.
    out.kind = PlatformEventKind::Resized;
    out.key = "stale";
    ASSERT_EQ(translator_.Translate(c.in, window_, out), c.translated);
    // A dropped event promises nothing about out, so its contents aren't looked at.
    if (!c.translated) return;
    const PlatformEvent& want = c.out;
    EXPECT_EQ(out.kind, want.kind);
    EXPECT_EQ(out.pointerId, want.pointerId);
    EXPECT_EQ(out.phase, want.phase);
    EXPECT_EQ(out.position, want.position) << "window pixels";
    // EXPECT_STREQ also accepts null pointers: two nulls match, while a null and a string don't.
    EXPECT_STREQ(out.key, want.key);
    EXPECT_EQ(out.keyDown, want.keyDown);
    EXPECT_EQ(out.keyRepeat, want.keyRepeat);
    EXPECT_EQ(out.size, want.size);
    EXPECT_EQ(out.drawableSize, want.drawableSize);
    EXPECT_EQ(out.padId, want.padId);
    EXPECT_STREQ(out.padControl, want.padControl);
    // The tolerance allows for rounding in the scaling, yet is tight enough to show a missing
    // clamp: a raw -32768 is 1.00003 of the travel, which would stretch to about -1.00004 and miss
    // -1 by more than 1e-5.
    EXPECT_NEAR(out.padValue, want.padValue, 1e-5f);
}

using K = PlatformEventKind;
using P = PointerPhase;

// The axis rows sit on both sides of the dead zones. A raw -7864 is 0.23999 of the travel, just
// inside the stick's 0.24, and must give 0, as must a trigger at 3000, which is 0.092 against
// 0.12. Resting axes are still translated, with value 0, so the game learns that a stick came back
// to the middle. Button 200 and axis 40 are outside SDL's named controls and must be refused.
INSTANTIATE_TEST_SUITE_P(
    Events, SdlEventTranslatorTest,
    ::testing::Values(
        Case{"window closed", Of(SDL_QUIT), true, Kind(K::Quit)},
        Case{"system ends the app", Of(SDL_APP_TERMINATING), true, Kind(K::Quit)},
        Case{"phone home button", Of(SDL_APP_WILLENTERBACKGROUND), true, Kind(K::Background)},
        Case{"gone to the home screen", Of(SDL_APP_DIDENTERBACKGROUND), true,
             Kind(K::Background)},
        Case{"on the way back, no surface yet", Of(SDL_APP_WILLENTERFOREGROUND), false, {}},
        Case{"back from the home screen", Of(SDL_APP_DIDENTERFOREGROUND), true,
             Kind(K::Foreground)},
        Case{"graphics device reset", Of(SDL_RENDER_DEVICE_RESET), true,
             Kind(K::GraphicsReset)},
        Case{"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, Kind(K::Background)},
        Case{"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), true, Kind(K::Background)},
        Case{"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), true, Kind(K::Foreground)},
        Case{"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), true, Kind(K::Foreground)},
        Case{"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, Kind(K::FocusLost)},
        Case{"resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), true, Resized()},
        Case{"window moved", WindowEvent(SDL_WINDOWEVENT_MOVED), false, {}},
        Case{"left button down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 40), true,
             Pointer(K::Pointer, kMousePointer, P::Down, {120, 40})},
        Case{"left button up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 300), true,
             Pointer(K::Pointer, kMousePointer, P::Up, {7, 300})},
        Case{"right button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), false, {}},
        Case{"button made up from a touch",
             Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
             false,
             {}},
        Case{"drag with the left button", Motion(SDL_BUTTON_LMASK, 300, 200), true,
             Pointer(K::Pointer, kMousePointer, P::Move, {300, 200})},
        Case{"mouse moved with no button", Motion(0, 30, 20), true,
             Pointer(K::PointerMotion, kMousePointer, P::Move, {30, 20})},
        Case{"motion made up from a touch",
             Motion(SDL_BUTTON_LMASK, 1, 1, SDL_TOUCH_MOUSEID),
             false,
             {}},
        // Fingers come as 0..1 across the window and leave in window pixels.
        Case{"finger down", Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f), true,
             Pointer(K::Pointer, 3, P::Down, {200, 225})},
        Case{"finger moved", Finger(SDL_FINGERMOTION, 0, 1.0f, 0.1f), true,
             Pointer(K::Pointer, 0, P::Move, {800, 45})},
        Case{"finger up", Finger(SDL_FINGERUP, 7, 0.0f, 1.0f), true,
             Pointer(K::Pointer, 7, P::Up, {0, 450})},
        Case{"a down", KeyEvent(SDL_KEYDOWN, SDLK_a), true, Key("a", true)},
        Case{"a held", KeyEvent(SDL_KEYDOWN, SDLK_a, true), true, Key("a", true, true)},
        Case{"a up", KeyEvent(SDL_KEYUP, SDLK_a), true, Key("a", false)},
        Case{"left arrow", KeyEvent(SDL_KEYDOWN, SDLK_LEFT), true, Key("left", true)},
        Case{"right arrow", KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), true, Key("right", true)},
        Case{"down arrow", KeyEvent(SDL_KEYUP, SDLK_DOWN), true, Key("down", false)},
        Case{"space", KeyEvent(SDL_KEYDOWN, SDLK_SPACE), true, Key("space", true)},
        Case{"return", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), true, Key("return", true)},
        Case{"f", KeyEvent(SDL_KEYDOWN, SDLK_f), true, Key("f", true)},
        Case{"escape", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), true, Key("escape", true)},
        Case{"f11", KeyEvent(SDL_KEYDOWN, SDLK_F11), true, Key("f11", true)},
        Case{"left alt", KeyEvent(SDL_KEYDOWN, SDLK_LALT), true, Key("left alt", true)},
        Case{"right alt", KeyEvent(SDL_KEYUP, SDLK_RALT), true, Key("right alt", false)},
        Case{"joystick axis", Of(SDL_JOYAXISMOTION), false, {}},
        // The window has opened the pad and put its instance id in.
        Case{"pad plugged in", PadDevice(SDL_CONTROLLERDEVICEADDED, 4), true, Pad(K::PadAdded, 4)},
        Case{"pad unplugged", PadDevice(SDL_CONTROLLERDEVICEREMOVED, 4), true,
             Pad(K::PadRemoved, 4)},
        Case{"pad remapped", PadDevice(SDL_CONTROLLERDEVICEREMAPPED, 4), false, {}},
        Case{"pad a down", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 2),
             true, PadButton("a", true, 2)},
        Case{"pad a up", PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 2), true,
             PadButton("a", false, 2)},
        Case{"pad start", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
             true, PadButton("start", true)},
        Case{"pad d-pad left",
             PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), true,
             PadButton("dpleft", true)},
        Case{"pad right shoulder",
             PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), true,
             PadButton("rightshoulder", false)},
        Case{"pad button past the table", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 200), false, {}},
        Case{"stick at rest, a little off", PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 3000), true,
             PadAxis("rightx", 0.0f)},
        Case{"stick at the dead zone's edge", PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, -7864), true,
             PadAxis("rightx", 0.0f)},
        Case{"stick half right", PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, kHalfStick, 1), true,
             PadAxis("rightx", kHalfStickValue, 1)},
        Case{"stick half up", PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTY, -kHalfStick), true,
             PadAxis("righty", -kHalfStickValue)},
        Case{"stick full right", PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767), true,
             PadAxis("leftx", 1.0f)},
        Case{"stick full left, one step further", PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768),
             true, PadAxis("lefty", -1.0f)},
        Case{"trigger resting", PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000), true,
             PadAxis("righttrigger", 0.0f)},
        Case{"trigger half", PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kHalfTrigger), true,
             PadAxis("lefttrigger", kHalfTriggerValue)},
        Case{"trigger full", PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), true,
             PadAxis("righttrigger", 1.0f)},
        Case{"axis past the table", PadAxisEvent(40, 32767), false, {}}),
    CaseName);

// Every key the keyboard map reads comes out under the name it looks for.
TEST_F(SdlKeyNameTest, KeyboardMapKeysGetTheirNames) {
    struct Named {
        SDL_Keycode key;
        const char* name;
    };
    const Named keys[] = {
        {SDLK_LEFT, "left"},   {SDLK_a, "a"}, {SDLK_RIGHT, "right"}, {SDLK_d, "d"},
        {SDLK_DOWN, "down"},   {SDLK_s, "s"}, {SDLK_n, "n"},         {SDLK_RETURN, "return"},
        {SDLK_SPACE, "space"}, {SDLK_f, "f"}, {SDLK_r, "r"},         {SDLK_z, "z"},
        {SDLK_e, "e"},         {SDLK_q, "q"}, {SDLK_c, "c"},         {SDLK_x, "x"},
        {SDLK_g, "g"}};
    // A fresh event for each key, so a name can't be carried over from the key before it.
    for (const Named& k : keys) {
        PlatformEvent out;
        ASSERT_TRUE(translator_.Translate(KeyEvent(SDL_KEYDOWN, k.key), window_, out));
        EXPECT_STREQ(out.key, k.name);
    }
}

// InputState keeps the name pointers for the frame: they must outlive later
// translations, and one key keeps one pointer.
TEST_F(SdlKeyNameTest, NamesStayValidAcrossManyKeys) {
    PlatformEvent first;
    ASSERT_TRUE(translator_.Translate(KeyEvent(SDL_KEYDOWN, SDLK_a), window_, first));
    // Keeps only the address, not a copy of the text, so the checks below see what happens to the
    // translator's own storage.
    const char* kept = first.key;
    // SDL numbers F1 to F12 in a row, so stepping the keycode visits all twelve. With the letters
    // after them, 37 other keys are translated, enough to show up storage that moves or reuses its
    // strings as it grows.
    for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) {
        PlatformEvent other;
        translator_.Translate(KeyEvent(SDL_KEYDOWN, k), window_, other);
    }
    // Starts at b so that a isn't translated again before its old pointer is checked.
    for (SDL_Keycode k = SDLK_b; k <= SDLK_z; ++k) {
        PlatformEvent other;
        translator_.Translate(KeyEvent(SDL_KEYUP, k), window_, other);
    }
    // Checked before a is translated again, since that could write the text back and hide a
    // pointer that had gone bad.
    EXPECT_STREQ(kept, "a");
    PlatformEvent again;
    ASSERT_TRUE(translator_.Translate(KeyEvent(SDL_KEYUP, SDLK_a), window_, again));
    // EXPECT_EQ on two const char* compares addresses, not text: the release must give the very
    // pointer that the press gave.
    EXPECT_EQ(again.key, kept);
}

}  // namespace
}  // namespace fc
