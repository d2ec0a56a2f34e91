#include "app/AppOptions.h"

#include <charconv>
#include <cstdint>

namespace fc {

namespace {
bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0.0;
    } catch (...) {
        return false;
    }
}
}  // namespace

const char* AppUsage() {
    return "usage: forward-cover [--headless] [--seconds S] [--mission N] [--prefs-dir DIR]\n"
           "                     [--seed N] [--no-vsync] [--fullscreen] [--screenshot FILE.png]\n"
           "                     [--screenshot-after S] [--demo] [--autoplay]\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.showHelp = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseDouble(v, out.seconds)) {
                error = "--seconds takes a number of seconds, 0 or more: " + v;
                return false;
            }
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--mission") {
            if (!value(v)) return false;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.mission);
            if (ec != std::errc() || end != v.data() + v.size() || out.mission < 1) {
                error = "--mission takes a mission number from 1: " + v;
                return false;
            }
        } else if (a == "--screenshot-after") {
            if (!value(v)) return false;
            if (!ParseDouble(v, out.screenshotAfter)) {
                error = "--screenshot-after takes a number of seconds, 0 or more: " + v;
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--prefs-dir") {
            if (!value(v)) return false;
            out.prefsDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
            if (ec != std::errc() || end != v.data() + v.size()) {
                error = "--seed takes a whole number: " + v;
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace fc
