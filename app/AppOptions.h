#pragma once
// Command-line options of the forward-cover executable.

#include <string>
#include <vector>

namespace fc {

struct AppOptions {
    bool headless = false;
    double seconds = 0.0;  // run time limit; 0: until the window closes
    std::string prefsDir;  // --prefs-dir; overrides FC_PREFS_DIR
    uint32_t seed = 5489u;
    bool showHelp = false;
};

// Parses argv. On a bad option returns false and fills `error`.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* AppUsage();

}  // namespace fc
