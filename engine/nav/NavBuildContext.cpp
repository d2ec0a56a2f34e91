#include "engine/nav/NavBuildContext.h"

namespace fc {

void NavBuildContext::doLog(const rcLogCategory category, const char* msg, const int len) {
    // Progress and warning lines are noise for a game build; only the first
    // error explains a failure.
    if (category != RC_LOG_ERROR || !firstError_.empty() || msg == nullptr || len <= 0) return;
    firstError_.assign(msg, static_cast<size_t>(len));
}

}  // namespace fc
