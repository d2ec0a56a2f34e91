#pragma once
// The ad service's configuration file: the game's identifier at the
// service, the test-mode switch and the service's behaviour settings.
//
// A JSON object; every key may be left out (its value stays as given):
//   "gameId"     text, 1..kMaxGameIdLength printable ASCII characters
//   "testMode"   true or false
//   "testPanel"  true or false: the developer's ad test panel shows over
//                every screen (off unless the file turns it on)
//   "fillRate", "loadDelay", "initializationDelay", "showFailureRate",
//   "interstitialCloseDelay", "rewardedLength", "rewardedSkipAfter"
//                numbers inside the limits of AdServiceSettings
//   "seed"       whole number 0..4294967295
// Any other key is refused, so a misspelt one is not silently ignored.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ads/AdServiceSettings.h"

namespace fc {

struct AdServiceConfig {
    static constexpr size_t kMaxGameIdLength = 64;

    std::string gameId;
    bool testMode = true;
    bool testPanel = false;
    AdServiceSettings settings;
};

// Reads `path` over `out`. False, with one line "<path>: <field>: <reason>"
// appended to `errors` for the first fault, and `out` unchanged, when the
// file cannot be read, is not one JSON object, or holds a value of the wrong
// kind, out of its limits or under an unknown key.
bool LoadAdServiceConfig(const std::string& path, AdServiceConfig& out,
                         std::vector<std::string>& errors);

}  // namespace fc
