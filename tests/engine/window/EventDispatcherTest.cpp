/*
 * Feeds hand-built platform events to an EventDispatcher and checks what comes out in the
 * InputState, the main loop and the resize handler. Small builder functions make the events, and a
 * shared fixture wires one dispatcher to one input. Tests of per-frame input call BeginFrame,
 * dispatch the events, then read, because presses and releases count only until the next
 * BeginFrame, while held state and last positions carry over. The axis range test at the end
 * writes to an InputState directly, without a dispatcher.
 */
#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/window/EventDispatcher.h"

namespace fc {
namespace {

// Enough for events that say everything by their kind; the resize test and Pad fill in further
// fields on the result.
PlatformEvent Kind(PlatformEventKind k) {
    PlatformEvent e;
    e.kind = k;
    return e;
}

PlatformEvent Pointer(int64_t id, PointerPhase phase, Vec2 at) {
    PlatformEvent e;
    e.kind = PlatformEventKind::Pointer;
    e.pointerId = id;
    e.phase = phase;
    e.position = at;
    return e;
}

PlatformEvent Key(const char* name, bool down, bool repeat = false) {
    PlatformEvent e;
    e.kind = PlatformEventKind::Key;
    e.key = name;
    e.keyDown = down;
    e.keyRepeat = repeat;
    return e;
}

// Log echo is off during a test and back on afterwards, also when an assertion ends the test
// early.
class DispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    InputState input_;
    // Must stay declared after input_: members are built in declaration order, and the dispatcher
    // is handed input_ and writes to it.
    EventDispatcher dispatcher_{input_};
};

// The main loop runs one pass per pump call; the pump feeds one scripted list
// of events per pass and stops the loop when the script ends.
TEST_F(DispatcherTest, BackgroundPausesSteppingAndForegroundResumesIt) {
    World world;
    // A scale other than 1, so that a pause which zeroed the scale and then put back 1 would be
    // noticed.
    world.SetTimeScale(0.5f);
    MainLoop loop(world);
    // The dispatcher outlives this local loop, so nothing may be dispatched once the test body has
    // ended.
    dispatcher_.SetMainLoop(&loop);
    std::deque<std::vector<PlatformEvent>> script = {
        {},
        {},
        {},
        {Kind(PlatformEventKind::Background)},
        {},
        {},
        {Kind(PlatformEventKind::Foreground)},
        {},
    };
    std::vector<uint64_t> framesSeen;
    long frames = loop.Run([&] {
        // Noted before the pass's events and its frame, so an entry counts the frames finished by
        // earlier passes. The pass that brings Foreground still notes 3, then runs a frame itself,
        // and the next pass notes 4.
        framesSeen.push_back(world.GetTime().frameCount);
        // The ninth call finds the script empty: it adds the last entry, 5, but runs no frame.
        if (script.empty()) return false;
        for (const PlatformEvent& e : script.front()) dispatcher_.Dispatch(e);
        script.pop_front();
        return true;
    });
    EXPECT_EQ(frames, 5) << "three frames before, none during, two after the background span";
    EXPECT_EQ(world.GetTime().frameCount, 5u);
    // Passes 5 to 7 start with the frame count still at 3.
    EXPECT_EQ(framesSeen, (std::vector<uint64_t>{0, 1, 2, 3, 3, 3, 3, 4, 5}));
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.5f) << "pausing must not touch the time scale";
    EXPECT_FALSE(loop.Paused());
}

// The game's own pause looks for a rise of focusLosses: each time the app
// goes to the background (once per span) or the window loses the focus.
TEST_F(DispatcherTest, BackgroundAndFocusLossRaiseTheLossCount) {
    struct Step {
        PlatformEventKind kind;
        uint32_t losses;
    };
    // No main loop or audio is attached here; the count has to work without them. The second
    // Background falls inside the same span and adds nothing, so the count goes 1, 2, 2, 2, 3.
    for (const Step& s :
         {Step{PlatformEventKind::FocusLost, 1}, Step{PlatformEventKind::Background, 2},
          Step{PlatformEventKind::Background, 2}, Step{PlatformEventKind::Foreground, 2},
          Step{PlatformEventKind::FocusLost, 3}}) {
        dispatcher_.Dispatch(Kind(s.kind));
        // Starting a new frame before the check shows that the count is a running total, not
        // cleared per frame as key presses are.
        input_.BeginFrame();
        EXPECT_EQ(input_.focusLosses, s.losses) << static_cast<int>(s.kind);
    }
}

TEST_F(DispatcherTest, QuitEventIsKept) {
    EXPECT_FALSE(dispatcher_.QuitRequested());
    dispatcher_.Dispatch(Kind(PlatformEventKind::Quit));
    EXPECT_TRUE(dispatcher_.QuitRequested());
}

TEST_F(DispatcherTest, TwoFingersKeepTheirOwnDeltas) {
    input_.BeginFrame();
    dispatcher_.Dispatch(Pointer(3, PointerPhase::Down, {100, 100}));
    dispatcher_.Dispatch(Pointer(8, PointerPhase::Down, {900, 500}));
    // The fingers alternate on purpose. With one last position shared by both, this move would be
    // measured from (900, 500) and give (-790, -405) instead of (10, -5).
    dispatcher_.Dispatch(Pointer(3, PointerPhase::Move, {110, 95}));
    dispatcher_.Dispatch(Pointer(8, PointerPhase::Move, {880, 520}));
    dispatcher_.Dispatch(Pointer(3, PointerPhase::Move, {112, 95}));
    const auto& ev = input_.PointerEvents();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].delta, Vec2(0, 0));
    EXPECT_EQ(ev[2].pointerId, 3);
    EXPECT_EQ(ev[2].delta, Vec2(10, -5));
    EXPECT_EQ(ev[3].pointerId, 8);
    EXPECT_EQ(ev[3].delta, Vec2(-20, 20));
    // Measured from the finger's last move at (110, 95), not from where it went down.
    EXPECT_EQ(ev[4].delta, Vec2(2, 0));
    // Look axes: all movement of the frame, +Y up.
    EXPECT_FLOAT_EQ(input_.MouseX(), (10 - 20 + 2) * InputState::kAxisScale);
    // The fingers move -5 and +20 in y, 15 down the screen in total, so with +Y up the axis reads
    // -15 times the scale.
    EXPECT_FLOAT_EQ(input_.MouseY(), -(-5 + 20) * InputState::kAxisScale);
}

TEST_F(DispatcherTest, DeltasCarryAcrossFramesAndRestartForANewTouch) {
    input_.BeginFrame();
    dispatcher_.Dispatch(Pointer(1, PointerPhase::Down, {10, 10}));
    input_.BeginFrame();
    // The finger's last position has to survive BeginFrame: (14, 13) less (10, 10) gives (4, 3).
    dispatcher_.Dispatch(Pointer(1, PointerPhase::Move, {14, 13}));
    EXPECT_EQ(input_.PointerEvents().back().delta, Vec2(4, 3));
    dispatcher_.Dispatch(Pointer(1, PointerPhase::Up, {15, 13}));
    EXPECT_EQ(input_.PointerEvents().back().delta, Vec2(1, 0));
    // The same id, a new touch elsewhere: no jump from the old finger's spot.
    dispatcher_.Dispatch(Pointer(1, PointerPhase::Down, {500, 300}));
    // Had the press not replaced the old finger's last spot (15, 13), this delta would be (486,
    // 287).
    dispatcher_.Dispatch(Pointer(1, PointerPhase::Move, {501, 300}));
    EXPECT_EQ(input_.PointerEvents().back().delta, Vec2(1, 0));
}

TEST_F(DispatcherTest, HoveringMouseOnlyFeedsTheNextDelta) {
    input_.BeginFrame();
    PlatformEvent hover = Pointer(kMousePointer, PointerPhase::Move, {50, 50});
    // Only the kind tells hovering from dragging here; the phase stays Move.
    hover.kind = PlatformEventKind::PointerMotion;
    dispatcher_.Dispatch(hover);
    EXPECT_TRUE(input_.PointerEvents().empty());
    dispatcher_.Dispatch(Pointer(kMousePointer, PointerPhase::Down, {50, 50}));
    dispatcher_.Dispatch(Pointer(kMousePointer, PointerPhase::Move, {47, 52}));
    EXPECT_EQ(input_.PointerEvents().back().delta, Vec2(-3, 2));
}

TEST_F(DispatcherTest, KeysCountOnceThisFrameAndRepeatsAreIgnored) {
    input_.BeginFrame();
    dispatcher_.Dispatch(Key("f", true));
    dispatcher_.Dispatch(Key("f", true, true));
    EXPECT_TRUE(input_.KeyDown("f"));
    EXPECT_TRUE(input_.KeyHeld("f"));
    input_.BeginFrame();
    // KeyDown was cleared by BeginFrame while the key stayed held, so a repeat taken for a press
    // would set it again.
    dispatcher_.Dispatch(Key("f", true, true));
    EXPECT_FALSE(input_.KeyDown("f")) << "a held key's repeats are no new press";
    dispatcher_.Dispatch(Key("f", false));
    EXPECT_TRUE(input_.KeyUp("f"));
    EXPECT_FALSE(input_.KeyHeld("f"));
}

TEST_F(DispatcherTest, ResizeReachesInputAndHandler) {
    // Zero at the start, so the checks below fail if the handler is not called.
    Vec2 seenWindow(0.0f), seenDrawable(0.0f);
    dispatcher_.SetResizeHandler([&](Vec2 w, Vec2 d) {
        seenWindow = w;
        seenDrawable = d;
    });
    PlatformEvent e = Kind(PlatformEventKind::Resized);
    e.size = {1600, 900};
    // Twice the window size, as on a high-density screen, so that mixing up the two sizes shows.
    e.drawableSize = {3200, 1800};
    dispatcher_.Dispatch(e);
    EXPECT_EQ(input_.windowSize, Vec2(1600, 900));
    EXPECT_EQ(seenDrawable, Vec2(3200, 1800));
    EXPECT_EQ(seenWindow, Vec2(1600, 900));
}

PlatformEvent Pad(PlatformEventKind kind, int32_t pad, const char* control = "", bool down = true,
                  float value = 0.0f) {
    PlatformEvent e = Kind(kind);
    e.padId = pad;
    // The event keeps the pointer, not the text, so the name must outlive the event; the callers
    // pass string literals.
    e.padControl = control;
    e.keyDown = down;
    e.padValue = value;
    return e;
}
PlatformEvent PadButton(int32_t pad, const char* button, bool down) {
    return Pad(PlatformEventKind::PadButton, pad, button, down);
}
PlatformEvent PadAxis(int32_t pad, const char* axis, float value) {
    return Pad(PlatformEventKind::PadAxis, pad, axis, true, value);
}

// Two pads plugged in drive one input: a button reads pressed when the first
// pad presses it and released when the last lets go, an axis follows the pad
// pushing it furthest, and unplugging a pad lets go of what it held. Each
// step is one frame: its events, then what the game reads.
TEST_F(DispatcherTest, PadsMergeIntoOneInputAndUnpluggingLetsGo) {
    struct Step {
        const char* what;
        std::vector<PlatformEvent> events;
        int pads;
        // Down and up are true only in the frame of the change, held for as long as some pad holds
        // the button.
        bool aDown, aUp, aHeld;
        float rightX;
    };
    using K = PlatformEventKind;
    // The steps share one input and build on each other, so their order matters. Pad 2's -0.8
    // beats pad 1's 0.5 by size, not sign, and unplugging pad 2 brings 0.5 back. That unplug also
    // releases the button, as pad 1 had already let go, so pad 2's late release must not count as
    // a second one.
    const Step steps[] = {
        {"two pads plugged in",
         {Pad(K::PadAdded, 1), Pad(K::PadAdded, 2)},
         2,
         false,
         false,
         false,
         0.0f},
        {"the same pad reported twice", {Pad(K::PadAdded, 2)}, 2, false, false, false, 0.0f},
        {"first pad presses a", {PadButton(1, "a", true)}, 2, true, false, true, 0.0f},
        {"second pad presses a too", {PadButton(2, "a", true)}, 2, false, false, true, 0.0f},
        {"first pad lets go, second still holds",
         {PadButton(1, "a", false)},
         2,
         false,
         false,
         true,
         0.0f},
        {"first pad's stick half right", {PadAxis(1, "rightx", 0.5f)}, 2, false, false, true, 0.5f},
        {"second pad's stick further left",
         {PadAxis(2, "rightx", -0.8f)},
         2,
         false,
         false,
         true,
         -0.8f},
        {"second pad unplugged", {Pad(K::PadRemoved, 2)}, 1, false, true, false, 0.5f},
        {"a late release from the unplugged pad",
         {PadButton(2, "a", false)},
         1,
         false,
         false,
         false,
         0.5f},
        {"press and release in one frame",
         {PadButton(1, "a", true), PadButton(1, "a", false)},
         1,
         true,
         true,
         false,
         0.5f},
        {"last pad unplugged with the stick pushed",
         {Pad(K::PadRemoved, 1)},
         0,
         false,
         false,
         false,
         0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clears the last step's presses and releases; held buttons, axes and the pad count carry
        // over.
        input_.BeginFrame();
        for (const PlatformEvent& e : step.events) dispatcher_.Dispatch(e);
        EXPECT_EQ(input_.padsConnected, step.pads);
        EXPECT_EQ(input_.PadButtonDown("a"), step.aDown);
        EXPECT_EQ(input_.PadButtonUp("a"), step.aUp);
        EXPECT_EQ(input_.PadButtonHeld("a"), step.aHeld);
        EXPECT_FLOAT_EQ(input_.PadAxis("rightx"), step.rightX);
        EXPECT_FALSE(input_.KeyDown("a")) << "pad buttons are not keys";
    }
}

// Axis values are held to -1..1 however they come in.
TEST(InputStatePadTest, AxisValuesAreHeldToTheirRange) {
    // NaN fails every comparison, so a plain clamp could let it through; it has to read as 0, not
    // as the 0.25 set just before.
    const float in[] = {2.0f, -7.0f, 0.25f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()};
    const float want[] = {1.0f, -1.0f, 0.25f, 0.0f, 1.0f};
    InputState input;
    for (size_t i = 0; i < std::size(in); ++i) {
        SCOPED_TRACE(i);
        input.SetPadAxis("lefty", in[i]);
        EXPECT_EQ(input.PadAxis("lefty"), want[i]);
    }
    // The other axis still holds 1 from the loop, so this also shows that axes are kept apart by
    // name.
    EXPECT_EQ(input.PadAxis("leftx"), 0.0f) << "an axis never reported";
}

}  // namespace
}  // namespace fc
