#include "game/menu/PolicyUI.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace fc {

const std::string& PolicyUI::PageAddress() const {
    static const std::string kNone;
    // The field may hold any number a scene stored: only 1 to 8 name a page.
    const int32_t account = static_cast<int32_t>(accountName);
    if (account < 1 || account > MenuLinks::kPrivacyAccounts) return kNone;
    return privacyPages[static_cast<size_t>(account - 1)];
}

void PolicyUI::PrivacyPolicyBtn() {
    const std::string& address = PageAddress();
    if (address.empty()) return;
    if (Application* app = GetWorld().GetSystem<Application>()) app->OpenAddress(address);
}

}  // namespace fc
