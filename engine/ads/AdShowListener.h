#pragma once
// Told how a show went.
// Runs on the game-loop thread from AdService's step, never inside the
// AdService call that caused it. Placement strings are valid only during the call.
#include <string>

#include "engine/ads/AdErrors.h"

namespace fc {

// Of one show, either OnShowFailure alone, or OnShowStart, any number of
// OnShowClick and then OnShowComplete.
class AdShowListener {
  public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailure(const std::string& placement, AdShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, AdShowCompletion state) = 0;
};

}  // namespace fc
