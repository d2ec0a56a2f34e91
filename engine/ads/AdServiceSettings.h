#pragma once
// How the local ad service behaves. All times are seconds of real time (the
// game's time scale does not touch them).
//
// Field                   meaning                                       default  [Limit]
//   fillRate              chance that a load (ad or banner) fills        1        [0..1]
//   loadDelay             from load to its loaded / failed callback      0.5      [0..60]
//   initializationDelay   from initialize to its callback                0.1      [0..60]
//   showFailureRate       chance that a show of a loaded ad fails        0        [0..1]
//   interstitialCloseDelay until an interstitial's close button shows    3        [0..60]
//   rewardedLength        length of a rewarded video                     15       [0.1..600]
//   rewardedSkipAfter     until a rewarded video can be skipped          5        [0..600]
//                         (at or above rewardedLength: no skip at all)
//   seed                  draws for fill and failure                     5489
// Chances 0 and 1 never draw: no fill and always fill are certain.

#include <cstdint>
#include <string>

namespace fc {

struct AdServiceSettings {
    float fillRate = 1.0f;
    float loadDelay = 0.5f;
    float initializationDelay = 0.1f;
    float showFailureRate = 0.0f;
    float interstitialCloseDelay = 3.0f;
    float rewardedLength = 15.0f;
    float rewardedSkipAfter = 5.0f;
    uint32_t seed = 5489u;

    // Empty when every field is inside its limits (NaN is outside), else one
    // line naming the first field that is not.
    std::string Check() const;
    // The name of the first field outside its limits, or null when none is.
    const char* FieldOutOfRange() const;
};

}  // namespace fc
