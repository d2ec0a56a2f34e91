/*
 * Turns the ad service's error kinds into constant strings that need no freeing.
 */
#include "engine/ads/AdErrors.h"

namespace fc {

const char* AdErrorName(AdInitializationError error) {
    return error == AdInitializationError::InternalError ? "INTERNAL_ERROR" : "INVALID_ARGUMENT";
}

const char* AdErrorName(AdLoadError error) {
    switch (error) {
        case AdLoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdLoadError::NoFill:
            return "NO_FILL";
        case AdLoadError::InvalidArgument:
            break;
    }
    // InvalidArgument breaks out to here, and so would a number outside the enumeration, so every
    // path returns a name. The switch for AdShowError ends the same way with VIDEO_PLAYER_ERROR.
    return "INVALID_ARGUMENT";
}

const char* AdErrorName(AdShowError error) {
    switch (error) {
        case AdShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdShowError::NotReady:
            return "NOT_READY";
        case AdShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdShowError::VideoPlayerError:
            break;
    }
    return "VIDEO_PLAYER_ERROR";
}

}  // namespace fc
