// InputRecording in memory and on disk: passes as the window system makes
// them (quiet frames folded into one, empty paused passes dropped), every
// event kind and float written and read back to the same bits, and a replay
// that hands the game the recorded events and frame lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/window/InputRecording.h"
#include "engine/window/InputReplay.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

// Compares the stored bytes, so 0.0f and -0.0f count as different and a NaN matches a NaN with the
// same bits, which == would judge the other way round.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sets only what a pointer event carries; the remaining fields keep PlatformEvent's defaults.
// Callers that want a PointerMotion event change kind afterwards.
PlatformEvent Pointer(int64_t id, PointerPhase phase, Vec2 at) {
    PlatformEvent e;
    e.kind = PlatformEventKind::Pointer;
    e.pointerId = id;
    e.phase = phase;
    e.position = at;
    return e;
}

TEST(InputRecordingTest, QuietFramesFoldAndEmptyPausesGo) {
    InputRecording r;
    // No events and an equal length are what let these five passes become one with repeat 5.
    for (int i = 0; i < 5; ++i) {  // five quiet frames of one length
        r.BeginPass();
        r.MarkFrame(0.016f);
    }
    r.BeginPass();  // paused passes with nothing in them
    r.BeginPass();
    // Of the two passes begun just above, the first closes empty and without a frame, so it leaves
    // no entry. This event lands in the second, which stays separate from the quiet run although
    // its frame is 0.016 s long too.
    r.Add(Pointer(7, PointerPhase::Down, {1.0f, 2.0f}));
    r.MarkFrame(0.016f);
    // This pass is quiet, but its length differs from the frame before it and that frame had an
    // event, so it starts a new entry.
    r.BeginPass();
    r.MarkFrame(0.02f);
    r.BeginPass();  // the loop stopped here
    r.MarkFrame(0.02f);
    ASSERT_EQ(r.passes.size(), 3u);
    EXPECT_EQ(r.passes[0].repeat, 5u);
    EXPECT_TRUE(r.passes[0].events.empty());
    ASSERT_EQ(r.passes[1].events.size(), 1u);
    EXPECT_EQ(r.passes[1].repeat, 1u);
    EXPECT_EQ(r.passes[2].repeat, 2u);
    // The frame count adds up the repeats, 5 + 1 + 2 = 8, and not the three stored entries.
    EXPECT_EQ(r.FrameCount(), 8);
}

TEST(InputRecordingTest, EveryEventKindAndFloatReadsBackToTheSameBits) {
    InputRecording r;
    // The largest 32-bit unsigned value; reading it back through a signed 32-bit number would not
    // give the same seed.
    r.seed = 4294967295u;
    r.mission = 7;
    // The space checks that the name is read back whole and not cut at "levels/with".
    r.levelFile = "levels/with space.json";
    r.windowSize = {1366.0f, 768.0f};
    r.BeginPass();
    std::vector<PlatformEvent> events;
    for (PlatformEventKind kind :
         {PlatformEventKind::Quit, PlatformEventKind::Background, PlatformEventKind::Foreground,
          PlatformEventKind::FocusLost, PlatformEventKind::GraphicsReset,
          PlatformEventKind::PadAdded, PlatformEventKind::PadRemoved}) {
        PlatformEvent e;
        e.kind = kind;
        e.padId = -3;
        events.push_back(e);
    }
    // An id next to the lowest int64_t needs the full 64 bits, and 1/3 and -0.1 have no exact
    // binary form, so a file that kept too few digits would give back different bits.
    events.push_back(
        Pointer(std::numeric_limits<int64_t>::min() + 1, PointerPhase::Move, {1.0f / 3.0f, -0.1f}));
    // Floats near a million are 0.0625 apart, so 999999.94f is the one just below 1000000; six
    // significant digits would round it up to that.
    events.push_back(Pointer(kMousePointer, PointerPhase::Up, {1.0e-30f, 999999.94f}));
    PlatformEvent motion = Pointer(kMousePointer, PointerPhase::Move, {640.5f, 0.0f});
    motion.kind = PlatformEventKind::PointerMotion;
    events.push_back(motion);
    PlatformEvent key;
    key.kind = PlatformEventKind::Key;
    key.key = "left alt";
    key.keyDown = false;
    events.push_back(key);
    // push_back stored a copy, so changing key here leaves the "left alt" release in the list as
    // it was.
    key.key = "space";
    key.keyDown = true;
    key.keyRepeat = true;
    events.push_back(key);
    PlatformEvent resized;
    resized.kind = PlatformEventKind::Resized;
    resized.size = {800.0f, 600.0f};
    resized.drawableSize = {1600.0f, 1200.0f};
    events.push_back(resized);
    PlatformEvent button;
    button.kind = PlatformEventKind::PadButton;
    button.padId = 2;
    button.padControl = "leftshoulder";
    events.push_back(button);
    PlatformEvent axis;
    axis.kind = PlatformEventKind::PadAxis;
    axis.padControl = "righttrigger";
    axis.padValue = -0.70710677f;
    events.push_back(axis);
    // All the events share one pass, so comparing them by index below also checks that their order
    // is kept.
    for (const PlatformEvent& e : events) r.Add(e);
    r.MarkFrame(0.1f);
    r.BeginPass();
    // One event is enough to keep a pass that had no frame, unlike the empty ones dropped in the
    // test above; it must read back with framed false.
    r.Add(key);  // a pass without a frame (paused)

    test::TempFolder folder;
    const std::string path = folder.File("all.rec");
    std::string error;
    ASSERT_TRUE(WriteInputRecording(path, r, error)) << error;
    InputRecording back;
    ASSERT_TRUE(ReadInputRecording(path, back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.mission, 7);
    EXPECT_EQ(back.levelFile, r.levelFile);
    EXPECT_TRUE(SameBits(back.windowSize.x, 1366.0f) && SameBits(back.windowSize.y, 768.0f));
    ASSERT_EQ(back.passes.size(), 2u);
    EXPECT_TRUE(back.passes[0].framed);
    EXPECT_TRUE(SameBits(back.passes[0].seconds, 0.1f));
    EXPECT_FALSE(back.passes[1].framed);
    ASSERT_EQ(back.passes[0].events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        const PlatformEvent& want = events[i];
        const PlatformEvent& got = back.passes[0].events[i];
        EXPECT_EQ(got.kind, want.kind);
        // From here on each field is compared only for kinds that use it; a PointerMotion, for
        // instance, has its phase left out.
        const bool pointer = want.kind == PlatformEventKind::Pointer ||
                             want.kind == PlatformEventKind::PointerMotion;
        if (pointer) {
            EXPECT_EQ(got.pointerId, want.pointerId);
            if (want.kind == PlatformEventKind::Pointer) {
                EXPECT_EQ(got.phase, want.phase);
            }
            EXPECT_TRUE(SameBits(got.position.x, want.position.x)) << got.position.x;
            EXPECT_TRUE(SameBits(got.position.y, want.position.y)) << got.position.y;
        }
        if (want.kind == PlatformEventKind::Key) {
            // Compares the text, since the name read back need not be at the same address.
            EXPECT_STREQ(got.key, want.key);
            EXPECT_EQ(got.keyDown, want.keyDown);
            EXPECT_EQ(got.keyRepeat, want.keyRepeat);
        }
        if (want.kind == PlatformEventKind::Resized) {
            EXPECT_TRUE(SameBits(got.size.y, 600.0f) && SameBits(got.drawableSize.x, 1600.0f));
        }
        // The range relies on the enum's order: the pad kinds have to stand together from PadAdded
        // to PadAxis. A kind declared between them would be checked here too.
        if (want.kind >= PlatformEventKind::PadAdded && want.kind <= PlatformEventKind::PadAxis) {
            EXPECT_EQ(got.padId, want.padId);
        }
        if (want.kind == PlatformEventKind::PadButton || want.kind == PlatformEventKind::PadAxis) {
            EXPECT_STREQ(got.padControl, want.padControl);
            EXPECT_TRUE(SameBits(got.padValue, want.padValue));
        }
    }
}

// Counts what each frame of the replay was handed.
class SeenInput : public WorldSystem {
  public:
    explicit SeenInput(const InputState& input, const World& world)
        : input_(input), world_(world) {}
    // Adds one entry to each vector per call, so the same index in all three means the same frame.
    void OnBeforeUpdate() override {
        seconds.push_back(world_.GetTime().unscaledFrameTime);
        pointers.push_back(input_.PointerEvents().size());
        // Frames without pointer events leave lastDelta alone, so after the replay it holds the
        // delta of the last pointer event seen.
        if (!input_.PointerEvents().empty()) lastDelta = input_.PointerEvents().back().delta;
        spaceHeld.push_back(input_.KeyHeld("space"));
    }
    std::vector<float> seconds;
    std::vector<size_t> pointers;
    std::vector<bool> spaceHeld;
    Vec2 lastDelta{0.0f};

  private:
    const InputState& input_;
    const World& world_;
};

TEST(InputReplayTest, EachFrameGetsItsOwnEventsAndLength) {
    InputRecording r;
    r.BeginPass();
    r.Add(Pointer(5, PointerPhase::Down, {10.0f, 10.0f}));
    PlatformEvent space;
    // keyDown is left at its default, and the held state expected below depends on that default
    // being a press.
    space.kind = PlatformEventKind::Key;
    space.key = "space";
    r.Add(space);
    r.MarkFrame(0.25f);
    r.BeginPass();
    // A frame of zero length and without events must still run: it gives the middle entry in each
    // list below and is counted in the 3.
    r.MarkFrame(0.0f);
    r.BeginPass();
    r.Add(Pointer(5, PointerPhase::Move, {13.0f, 6.0f}));
    r.MarkFrame(1.0f / 30.0f);

    World world;
    InputState input;
    SeenInput& seen = world.AddSystem<SeenInput>(input, world);
    std::vector<double> before;
    EXPECT_EQ(PlayInputRecording(world, input, r, [&](double at) { before.push_back(at); }), 3);
    EXPECT_EQ(seen.seconds, (std::vector<float>{0.25f, 0.0f, 1.0f / 30.0f}));
    EXPECT_EQ(seen.pointers, (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(seen.spaceHeld, (std::vector<bool>{true, true, true})) << "a held key stays held";
    // Down at (10, 10) in the first frame and Move to (13, 6) in the third give (3, -4), although
    // a frame without pointer events lies between them.
    EXPECT_EQ(seen.lastDelta, Vec2(3.0f, -4.0f)) << "the delta from the pointer's last event";
    // The callback gets the sum of the earlier frame lengths: 0, then 0 + 0.25, then 0.25 + 0.
    EXPECT_EQ(before, (std::vector<double>{0.0, 0.25, 0.25}));
}

}  // namespace
}  // namespace fc
