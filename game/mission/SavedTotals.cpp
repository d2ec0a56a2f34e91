#include "game/mission/SavedTotals.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace fc {

int32_t AddToStoredTotal(PreferencesStore& prefs, std::string_view key, int32_t defaultValue,
                         int32_t amount) {
    // The sum of two stored values (a hand-edited file, years of rewards) can
    // leave 32 bits; the wider sum is checked before it is narrowed.
    int64_t sum = static_cast<int64_t>(prefs.ReadInt(key, defaultValue)) + amount;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (sum < kMin || sum > kMax) {
        sum = sum < kMin ? kMin : kMax;
        Log::Line("Saved total " + std::string(key) + " reached its limit " + std::to_string(sum));
    }
    prefs.WriteInt(key, static_cast<int32_t>(sum));
    return static_cast<int32_t>(sum);
}

}  // namespace fc
