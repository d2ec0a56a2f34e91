/*
 * Turns the argument list into an AppOptions in one pass from left to right. Each argument is
 * tried as a switch, then as --autoplay with its optional word, then as an option that consumes
 * the argument after it. The pass stops at the first error, and what was parsed before it stays in
 * the options. Rules about combinations are checked once the whole list is read, so the order of
 * the options does not matter to them.
 */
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
    // from_chars stops at the first character it cannot use: "12x" yields 12 with `end` on the
    // 'x', which the comparison with `last` then refuses. An empty text fails through `ec`.
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last) return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    out = value;
    return true;
}

// A run time: finite, from 0 to kMaxRunSeconds ("inf", "nan" and huge values
// would overflow the frame count).
bool ParseSeconds(const std::string& text, double& out) {
    double value = 0.0;
    // The finite test is needed beside the range test: a NaN compares false with both limits and
    // would pass them.
    if (!ParseWhole(text, value) || !std::isfinite(value)) return false;
    if (value < 0.0 || value > kMaxRunSeconds) return false;
    out = value;
    return true;
}

// Looks at the first character only, so "-5" and a lone "-" count as flags too.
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
    } else if (a == "--gles") {
        out.openGlEs = true;
    } else if (a == "--demo") {
        out.demo = true;
    } else if (a == "--autoplay-touch") {
        out.autoplay = AutoplayMode::Touch;
    } else {
        return false;
    }
    return true;
}

// Must name the same options as ParseValue: a name added here without a branch there would end in
// its last branch and be stored as the preferences folder.
bool TakesValue(const std::string& a) {
    for (const char* name :
         {"--seconds", "--frames", "--fps", "--mission", "--level", "--screenshot",
          "--screenshot-after", "--prefs-dir", "--seed", "--record", "--replay"}) {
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
        // Parsed into a local, so `out.mission` changes only for a number in range. 0 is refused
        // because in AppOptions it stands for the stored mission.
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
        // The type of `seed` sets the limits: 4294967295 fits in 32 bits, 4294967296 does not, and
        // "-1" fails on its sign.
        ok = ParseWhole(v, out.seed);
        if (!ok) error = "--seed takes a whole number from 0 to 4294967295: " + v;
    } else if (a == "--level" || a == "--screenshot" || a == "--record" || a == "--replay") {
        ok = !v.empty();
        if (!ok) error = a + " needs a file name";
        // Picks the field by the option's name, so the four file options share one check; --replay
        // is the case left over.
        std::string& file = a == "--level"        ? out.levelFile
                            : a == "--screenshot" ? out.screenshot
                            : a == "--record"     ? out.recordFile
                                                  : out.replayFile;
        file = v;
    } else {
        // Reached by --prefs-dir, whose value is taken as it is, even when empty.
        out.prefsDir = v;
    }
    return ok;
}

}  // namespace

const char* AppUsage() {
    // The limits are typed out in the text below, so changing a constant stops the build here
    // until the text is changed as well. The messages in ParseValue spell out the same numbers.
    static_assert(kMaxRunSeconds == 1.0e6, "the usage text names the limit");
    static_assert(kMaxRunFrames == 60'000'000, "the usage text names the limit");
    return "usage: forward-cover [--headless] [--seconds S] [--frames N] [--mission N]\n"
           "                     [--level FILE] [--prefs-dir DIR] [--seed N] [--no-vsync]\n"
           "                     [--fps 30|60|120] [--fullscreen] [--gles]\n"
           "                     [--screenshot FILE.png] [--screenshot-after S] [--demo]\n"
           "                     [--autoplay [aggressive] | --autoplay-touch]\n"
           "                     [--record FILE] [--replay FILE]\n"
           "  S: seconds from 0 to 1000000; --mission from 1 to the number of missions\n"
           "  --frames: stop after N frames (0 to 60000000; headless, N/60 seconds)\n"
           "  --fps: frames a second at most, for this run (default: the stored setting, 60)\n"
           "  --gles: draw on OpenGL ES 3.0, as phones do, instead of OpenGL 3.3\n"
           "  --autoplay-touch: the scripted player plays by pointer events on the HUD only\n"
           "  --record: writes the run's input events and frame times to FILE at its end\n"
           "  --replay: plays a recorded run again, headless, with its mission, level and seed\n"
           "  every run ends with the line 'State hash: <16 hex digits>'\n"
           "exit status: 0 done (--autoplay or --autoplay-touch headless: the mission was won);\n"
           "  1 --autoplay or --autoplay-touch headless: the mission was lost or did not end\n"
           "  in time; 2 a bad option, level file or recording;\n"
           "  3 the screenshot could not be taken or written\n";
}

namespace {

// A replay takes what the run depends on from its recording, and a
// recording holds only events: the options that would make either
// something else. `given` holds every option of the command line.
bool CheckRecordAndReplay(const AppOptions& out, const std::vector<std::string>& given,
                          std::string& error) {
    // Tests the mode left after parsing, not the options given: "--autoplay --autoplay-touch" ends
    // as Touch and may be recorded.
    if (!out.recordFile.empty() &&
        (out.autoplay == AutoplayMode::Careful || out.autoplay == AutoplayMode::Aggressive)) {
        error = "--record records input events: not with --autoplay (use --autoplay-touch)";
        return false;
    }
    if (!out.recordFile.empty() && out.demo) {
        error = "--record records a game: not with --demo";
        return false;
    }
    if (out.replayFile.empty()) return true;
    // Compares names instead of field values, because an option given with its default, such as
    // "--seed 5489" or "--seconds 0", leaves no trace in `out` but must still be refused.
    for (const char* name : {"--record", "--mission", "--level", "--seed", "--autoplay",
                             "--autoplay-touch", "--demo", "--seconds", "--frames"}) {
        for (const std::string& a : given) {
            if (a != name) continue;
            error = std::string("--replay plays the recording's own run: not with ") + name;
            return false;
        }
    }
    return true;
}

}  // namespace

// Fields whose options are not given keep the values `out` came in with, so the caller passes a
// fresh AppOptions to get the defaults. When an option is repeated, the last one wins.
bool ParseAppOptions(const std::vector<std::string>& args, int missionCount, AppOptions& out,
                     std::string& error) {
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Values are skipped by the `++i` below and do not get here: in "--level --demo" the
        // second word is a file name and is not listed as given.
        if (IsFlag(a)) given.push_back(a);
        if (ParseSwitch(a, out)) continue;
        if (a == "--autoplay") {
            // An optional mode word; the next flag is not one.
            out.autoplay = AutoplayMode::Careful;
            // Looks ahead without consuming: at the end of the list or before another flag the
            // mode stays Careful. Any other word is consumed and has to be "aggressive".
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
        // The next argument is the value whatever it looks like, so "--seconds -1" is reported as
        // out of range, not as a missing value.
        if (!ParseValue(a, args[++i], missionCount, out, error)) return false;
    }
    return CheckRecordAndReplay(out, given, error);
}

}  // namespace fc
