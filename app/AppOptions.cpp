#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

// The whole of `text` as a number of type T (no sign for unsigned types, no
// spaces, nothing after it); false when it is not or does not fit in T.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    T value{};
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

// A run time: finite, from 0 to kMaxRunSeconds ("inf", "nan" and huge values
// would overflow the frame count).
bool ParseSeconds(const std::string& text, double& out) {
    double value = 0.0;
    if (!ParseWhole(text, value) || !std::isfinite(value)) return false;
    if (value < 0.0 || value > kMaxRunSeconds) return false;
    out = value;
    return true;
}

bool IsFlag(const std::string& arg) {
    return !arg.empty() && arg[0] == '-';
}

// The options without a value; false when `a` is none of them.
bool ParseSwitch(const std::string& a, AppOptions& out) {
    if (a == "--headless") {
        out.headless = true;
    } else if (a == "--help" || a == "-h") {
        out.showHelp = true;
    } else if (a == "--no-vsync") {
        out.vsync = false;
    } else if (a == "--fullscreen") {
        out.fullscreen = true;
    } else if (a == "--demo") {
        out.demo = true;
    } else if (a == "--autoplay-touch") {
        out.autoplay = AutoplayMode::Touch;
    } else {
        return false;
    }
    return true;
}

bool TakesValue(const std::string& a) {
    for (const char* name : {"--seconds", "--frames", "--fps", "--mission", "--level",
                             "--screenshot", "--screenshot-after", "--prefs-dir", "--seed"}) {
        if (a == name) return true;
    }
    return false;
}

// One option that takes a value, `v`. False with `error` filled on a bad value.
bool ParseValue(const std::string& a, const std::string& v, int missionCount, AppOptions& out,
                std::string& error) {
    bool ok = true;
    if (a == "--seconds") {
        ok = ParseSeconds(v, out.seconds);
        if (!ok) error = "--seconds takes a number of seconds from 0 to 1000000: " + v;
    } else if (a == "--screenshot-after") {
        ok = ParseSeconds(v, out.screenshotAfter);
        if (!ok) error = "--screenshot-after takes a number of seconds from 0 to 1000000: " + v;
    } else if (a == "--mission") {
        int mission = 0;
        ok = ParseWhole(v, mission) && mission >= 1 && mission <= missionCount;
        if (ok) out.mission = mission;
        if (!ok)
            error = "--mission takes a mission number from 1 to " + std::to_string(missionCount) +
                    ": " + v;
    } else if (a == "--frames") {
        ok = ParseWhole(v, out.frames) && out.frames >= 0 && out.frames <= kMaxRunFrames;
        if (!ok) error = "--frames takes a whole number of frames from 0 to 60000000: " + v;
    } else if (a == "--fps") {
        ok = ParseWhole(v, out.fps) && prefkeys::IsFrameRateCap(out.fps);
        if (!ok) error = "--fps takes 30, 60 or 120 frames a second: " + v;
    } else if (a == "--seed") {
        ok = ParseWhole(v, out.seed);
        if (!ok) error = "--seed takes a whole number from 0 to 4294967295: " + v;
    } else if (a == "--level" || a == "--screenshot") {
        ok = !v.empty();
        if (!ok) error = a + " needs a file name";
        (a == "--level" ? out.levelFile : out.screenshot) = v;
    } else {
        out.prefsDir = v;
    }
    return ok;
}

}  // namespace

const char* AppUsage() {
    static_assert(kMaxRunSeconds == 1.0e6, "the usage text names the limit");
    static_assert(kMaxRunFrames == 60'000'000, "the usage text names the limit");
    return "usage: forward-cover [--headless] [--seconds S] [--frames N] [--mission N]\n"
           "                     [--level FILE] [--prefs-dir DIR] [--seed N] [--no-vsync]\n"
           "                     [--fps 30|60|120] [--fullscreen]\n"
           "                     [--screenshot FILE.png] [--screenshot-after S] [--demo]\n"
           "                     [--autoplay [aggressive] | --autoplay-touch]\n"
           "  S: seconds from 0 to 1000000; --mission from 1 to the number of missions\n"
           "  --frames: stop after N frames (0 to 60000000; headless, N/60 seconds)\n"
           "  --fps: frames a second at most, for this run (default: the stored setting, 60)\n"
           "  --autoplay-touch: the scripted player plays by pointer events on the HUD only\n"
           "exit status: 0 done (--autoplay or --autoplay-touch headless: the mission was won);\n"
           "  1 --autoplay or --autoplay-touch headless: the mission was lost or did not end\n"
           "  in time; 2 a bad option or level file;\n"
           "  3 the screenshot could not be taken or written\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, int missionCount, AppOptions& out,
                     std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ParseSwitch(a, out)) continue;
        if (a == "--autoplay") {
            // An optional mode word; the next flag is not one.
            out.autoplay = AutoplayMode::Careful;
            if (i + 1 >= args.size() || IsFlag(args[i + 1])) continue;
            const std::string& mode = args[++i];
            if (mode != "aggressive") {
                error = "--autoplay takes no word or 'aggressive': " + mode;
                return false;
            }
            out.autoplay = AutoplayMode::Aggressive;
            continue;
        }
        if (!TakesValue(a)) {
            error = "unknown option " + a;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (!ParseValue(a, args[++i], missionCount, out, error)) return false;
    }
    return true;
}

}  // namespace fc
