#pragma once
// Told when the ad service has finished initializing, or failed to.
// Runs on the game-loop thread from AdService's step, never inside the
// AdService call that caused it. Placement strings are valid only during the call.
#include <string>

#include "engine/ads/AdErrors.h"

namespace fc {

class AdInitializationListener {
  public:
    virtual ~AdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error,
                                        const std::string& message) = 0;
};

}  // namespace fc
