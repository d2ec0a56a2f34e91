#pragma once
// Command-line options of the forward-cover executable, and its exit statuses.

#include <cstdint>
#include <string>
#include <vector>

namespace fc {

// Longest run --seconds and --screenshot-after accept: about 11.6 days, so
// the frame count of a run (60 frames a second) stays far inside an int.
inline constexpr double kMaxRunSeconds = 1.0e6;
// Most frames --frames accepts: kMaxRunSeconds at 60 frames a second.
inline constexpr long kMaxRunFrames = 60'000'000;

// Exit statuses (listed by --help).
// The run ended normally; with --autoplay headless: the mission was won.
inline constexpr int kExitOk = 0;
// --autoplay headless: the mission was lost or did not end within the run time.
inline constexpr int kExitNotWon = 1;
// A bad option or value (with the usage text), or a bad --level file.
inline constexpr int kExitUsage = 2;
// --screenshot asked for and no picture written (cannot be written, no
// OpenGL, or the run ended before --screenshot-after); wins over 0 and 1.
inline constexpr int kExitScreenshot = 3;

// Who plays the mission: the player at the keyboard, or the scripted player
// in its careful mode (fires only settled in cover) or its aggressive one
// (fires on the move too), or the touch player, who plays by pointer events
// on the HUD only.
enum class AutoplayMode : uint8_t { Off, Careful, Aggressive, Touch };

// Times are seconds in [0, kMaxRunSeconds].
struct AppOptions {
    bool headless = false;  // --headless: no window (simulation; a screenshot draws offscreen)
    double seconds = 0.0;   // --seconds S: run time limit; 0: until the window closes
    // --frames N: frame limit, 0 to kMaxRunFrames; 0: none. Headless, where
    // each frame is 1/60 s of game time, it stands for N/60 seconds.
    long frames = 0;
    // --fps N: the frame-rate cap of this run, one of prefkeys::IsFrameRateCap;
    // 0: the stored setting.
    int fps = 0;
    std::string prefsDir;   // --prefs-dir; overrides FC_PREFS_DIR
    uint32_t seed = 5489u;  // --seed N, 0 to 4294967295
    bool showHelp = false;
    bool vsync = true;             // --no-vsync turns it off
    bool fullscreen = false;       // --fullscreen
    bool openGlEs = false;         // --gles: draw on OpenGL ES 3.0 (the phones' API) on desktop too
    std::string screenshot;        // --screenshot FILE: the first drawn frame as PNG
    double screenshotAfter = 0.0;  // --screenshot-after S: the first frame after S seconds instead
    bool demo = false;             // --demo: the engine demo scene instead of the game
    // --mission N: start mission N directly (stored as the current mission),
    // 1 to the number of missions; 0: the stored one.
    int mission = 0;
    std::string levelFile;  // --level FILE: the level file played instead of the mission's own
    AutoplayMode autoplay = AutoplayMode::Off;  // --autoplay [aggressive], --autoplay-touch
    // --record FILE: the events and frame lengths of this run are written to
    // FILE at its end (an InputRecording). Not with --autoplay [aggressive]
    // (that player moves the game without events) or --demo.
    std::string recordFile;
    // --replay FILE: plays a recording headless, with its mission, level and
    // seed; with none of --record, --mission, --level, --seed, --autoplay*,
    // --demo, --seconds, --frames.
    std::string replayFile;
};

// Parses argv (without the program name). `missionCount` is the number of
// missions the game has (the upper limit of --mission). Every number must be
// the whole argument and inside its limits above. On a bad option returns
// false and fills `error` with one line naming the option and the value.
bool ParseAppOptions(const std::vector<std::string>& args, int missionCount, AppOptions& out,
                     std::string& error);
// The usage text with the exit statuses, several lines each ending in '\n'.
const char* AppUsage();

}  // namespace fc
