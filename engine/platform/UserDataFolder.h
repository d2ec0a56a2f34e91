#pragma once
// Where the preferences store and log live: the per-user data folder.
//
// Chosen in this order: the command-line value (--prefs-dir), the
// environment variable FC_PREFS_DIR, then the platform's per-user folder
// ($XDG_DATA_HOME/ForwardCover/forward-cover/ on Linux, the app's internal
// storage on Android). Empty when none can be found.
//
// Only the platform's folder is created here, owner-only (0700 for each
// missing level; existing ones keep their modes). A folder given on the
// command line or in the environment is returned as it is: the preferences
// store creates it, owner-only, if it is missing.

#include <string>

namespace fc {

inline constexpr const char* kPrefsDirVariable = "FC_PREFS_DIR";

std::string ResolveUserDataFolder(const std::string& commandLineValue);

}  // namespace fc
