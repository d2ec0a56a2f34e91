/*
 * Picks the user data folder from the first source that gives one.
 */
#include "engine/platform/UserDataFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace fc {

std::string ResolveUserDataFolder(const std::string& commandLineValue) {
    if (!commandLineValue.empty()) return commandLineValue;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(kPrefsDirVariable); env != nullptr && *env != '\0') {
        return env;
    }
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    char* path = SDL_GetPrefPath("ForwardCover", "forward-cover");
    if (path == nullptr) return {};
    // Copied first, because SDL's buffer must be released with SDL_free.
    std::string folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace fc
