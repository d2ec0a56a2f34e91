#pragma once
// Told when a placement's ad has loaded, or failed to load.
// Runs on the game-loop thread from AdService's step, never inside the
// AdService call that caused it. Placement strings are valid only during the call.
#include <string>

#include "engine/ads/AdErrors.h"

namespace fc {

class AdLoadListener {
  public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                                  const std::string& message) = 0;
};

}  // namespace fc
