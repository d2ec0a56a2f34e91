#pragma once
// Command-line options of the forward-cover executable.

#include <cstdint>
#include <string>
#include <vector>

namespace fc {

struct AppOptions {
    bool headless = false;   // --headless: no video at all (simulation)
    double seconds = 0.0;    // run time limit; 0: until the window closes
    std::string prefsDir;    // --prefs-dir; overrides FC_PREFS_DIR
    uint32_t seed = 5489u;
    bool showHelp = false;
    bool vsync = true;       // --no-vsync turns it off
    bool fullscreen = false; // --fullscreen
    std::string screenshot;  // --screenshot FILE: the first drawn frame as PNG
    double screenshotAfter = 0.0;  // --screenshot-after S: the first frame after S seconds instead
    bool demo = false;       // --demo: the engine demo scene instead of the game
    int mission = 0;         // --mission N: start mission N directly (stored as the current mission)
    bool autoplay = false;   // --autoplay: the scripted player plays; headless exit 0 on a win, 1 otherwise
};

// Parses argv. On a bad option returns false and fills `error`.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* AppUsage();

}  // namespace fc
