#pragma once
// A privacy-policy button's target: opens, in the browser, the privacy
// policy page of the publisher account chosen by accountName.
//
// Fields set in the scene: accountName (None: the button opens nothing),
// privacyPages (account n at entry n - 1, from the links settings; an empty
// entry opens nothing).

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/menu/MenuLinks.h"

namespace fc {

class PolicyUI : public Component {
  public:
    // Stored and compared by number.
    enum class Accounts : int32_t {
        None = 0,
        Account1 = 1,
        Account2 = 2,
        Account3 = 3,
        Account4 = 4,
        Account5 = 5,
        Account6 = 6,
        Account7 = 7,
        Account8 = 8,
    };

    Accounts accountName = Accounts::None;
    std::array<std::string, MenuLinks::kPrivacyAccounts> privacyPages;

    // The page of accountName; empty for None or a number outside 1 to 8.
    const std::string& PageAddress() const;
    void PrivacyPolicyBtn();
};

}  // namespace fc
