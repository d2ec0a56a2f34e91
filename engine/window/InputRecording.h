#pragma once
// What a run was handed by the platform, frame by frame, to be played again:
// the events after translation (as the window system dispatches them) and
// each frame's length, with what the run depends on besides (seed, mission,
// level file, window size). A replay feeds the same events through an
// EventDispatcher and the same frame lengths into World::Frame.
//
// The run is a list of passes of the main loop: each pass's events, then a
// frame of `seconds`, or no frame (a pass while paused in the background).
// Passes without events that run frames of one length are kept as one pass
// with a repeat count.
//
// File: text, one item a line, read through ReadDataFile (so at most
// kDataFileMaxBytes):
//   forward-cover input recording 1
//   seed <0..4294967295>
//   mission <1..kMaxRecordedMission>
//   level <path>            (the rest of the line; nothing: the mission's own)
//   window <w> <h>          (pixels, 1..kMaxWindowPixels)
//   frames <n>              (frames in all, 0..kMaxRecordedFrames)
//   passes <n>              (pass lines below, 0..kMaxRecordedFrames)
//   then per pass its events, then "frame <seconds> <repeat>" or "pause":
//     quit | background | foreground | focuslost | graphicsreset
//     pointer <id> down|move|up <x> <y>     motion <id> <x> <y>
//     key down|up|repeat <name>             resized <w> <h> <drawable w> <drawable h>
//     padadded <pad>   padremoved <pad>     padbutton <pad> down|up <name>
//     padaxis <pad> <value -1..1> <name>
//   end
// Seconds are 0..kMaxRecordedFrameSeconds; positions are window pixels within
// +-kMaxRecordedCoordinate; names 1..kMaxRecordedNameLength printable
// characters; at most kMaxEventsPerPass events a pass. Floats are written
// so that they read back to the same bits.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/window/PlatformEvent.h"

namespace fc {

inline constexpr const char* kInputRecordingMagic = "forward-cover input recording";
inline constexpr int kInputRecordingVersion = 1;
inline constexpr long kMaxRecordedFrames = 60'000'000;  // 11.6 days at 60 a second
inline constexpr int kMaxRecordedMission = 999;
inline constexpr float kMaxRecordedFrameSeconds = 60.0f;
inline constexpr float kMaxRecordedCoordinate = 1.0e6f;  // [window pixels]
inline constexpr float kMaxWindowPixels = 16384.0f;
inline constexpr size_t kMaxRecordedNameLength = 64;
inline constexpr size_t kMaxEventsPerPass = 65536;

struct RecordedPass {
    std::vector<PlatformEvent> events;  // in the order they were dispatched
    bool framed = true;                 // a frame ran after the events
    float seconds = 0.0f;               // its length handed to World::Frame [s]
    uint32_t repeat = 1;                // times this pass ran (>1 only without events)
};

class InputRecording {
  public:
    InputRecording() = default;
    // Events point into this recording's own names: a copy would not own them.
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;
    InputRecording(InputRecording&&) = default;
    InputRecording& operator=(InputRecording&&) = default;

    uint32_t seed = 5489u;
    int mission = 1;                   // 1..kMaxRecordedMission
    std::string levelFile;             // empty: the mission's own
    Vec2 windowSize{1280.0f, 720.0f};  // at the start [pixels]
    std::vector<RecordedPass> passes;

    // While recording: a pass of the main loop begins, an event of it was
    // dispatched, its frame ran with `seconds` handed to World::Frame.
    void BeginPass();
    void Add(const PlatformEvent& e);
    void MarkFrame(float seconds);

    // Frames run in all (the repeat counts summed).
    long FrameCount() const;
    // `name` as a string this recording keeps for its events.
    const char* Name(std::string_view name);

  private:
    RecordedPass& Current();
    std::set<std::string, std::less<>> names_;
};

// Writes `recording` to `path`. False with `error` (one line naming the file)
// when it cannot be written.
bool WriteInputRecording(const std::string& path, const InputRecording& recording,
                         std::string& error);
// Reads `path` into `out`. False with `error`, one line
// "<path>: line <n>: <field>: <reason>", on any fault: a file that cannot be
// read, another magic or version, a missing or unknown line, a number that is
// not one or out of its range, more events or frames than the limits, counts
// that do not match what follows, text after "end" or none at all.
bool ReadInputRecording(const std::string& path, InputRecording& out, std::string& error);

}  // namespace fc
