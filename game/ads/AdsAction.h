#pragma once
// The callback the ad manager runs when a rewarded video ends or is not
// available: takes nothing and returns nothing. May be empty (none).

#include <functional>

namespace fc {

using AdsAction = std::function<void()>;

}  // namespace fc
