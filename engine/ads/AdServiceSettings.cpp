/*
 * Holds the limits of the ad service's settings and tests the values against them. FieldOutOfRange
 * walks a table of inclusive bounds and stops at the first bad row; Check turns that name into a
 * line of text. The seed has no row, since its whole range is allowed.
 */
#include "engine/ads/AdServiceSettings.h"

#include <cmath>

namespace fc {

namespace {

// NaN fails both comparisons, so it is refused with the out-of-range values.
bool Inside(float value, float low, float high) {
    return value >= low && value <= high;
}

}  // namespace

const char* AdServiceSettings::FieldOutOfRange() const {
    struct Field {
        const char* name;
        float value, low, high;
    };
    const Field fields[] = {
        {"fillRate", fillRate, 0.0f, 1.0f},
        {"loadDelay", loadDelay, 0.0f, 60.0f},
        {"initializationDelay", initializationDelay, 0.0f, 60.0f},
        {"showFailureRate", showFailureRate, 0.0f, 1.0f},
        {"interstitialCloseDelay", interstitialCloseDelay, 0.0f, 60.0f},
        {"rewardedLength", rewardedLength, 0.1f, 600.0f},
        {"rewardedSkipAfter", rewardedSkipAfter, 0.0f, 600.0f},
    };
    for (const Field& f : fields) {
        // The name points at a string literal, so it stays valid after the local table is gone.
        if (!Inside(f.value, f.low, f.high)) return f.name;
    }
    return nullptr;
}

std::string AdServiceSettings::Check() const {
    const char* field = FieldOutOfRange();
    if (field == nullptr) return {};
    return std::string("ad service settings: ") + field + " out of range";
}

}  // namespace fc
