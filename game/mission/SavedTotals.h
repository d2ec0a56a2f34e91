#pragma once
// The saved cash and gold totals, shared by the HUD and the main menu: a
// total is read with its default when absent, and a change adds to it.

#include <cstdint>
#include <string_view>

namespace fc {

class PreferencesStore;

// Adds `amount` (negative subtracts, no lower bound) to the int stored under
// `key` (`defaultValue` when absent), stores the sum and returns it. A sum
// beyond the 32-bit range stops at its limit (one log line) instead of
// wrapping round to the other sign.
int32_t AddToStoredTotal(PreferencesStore& prefs, std::string_view key, int32_t defaultValue,
                         int32_t amount);

}  // namespace fc
