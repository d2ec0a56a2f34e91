#include "game/kit/KitWeaponInventory.h"

#include <string>

#include "engine/core/Log.h"
#include "game/kit/KitWeapon.h"

namespace fc {

KitWeapon* KitWeaponInventory::WeaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    GameObject* o = weaponOrder[static_cast<size_t>(slot)].Get();
    return o != nullptr ? o->GetComponent<KitWeapon>() : nullptr;
}

void KitWeaponInventory::ChangeWeapon(int slot) {
    KitWeapon* weapon = WeaponAt(slot);
    if (weapon == nullptr) {
        Log::Error("No weapon in slot " + std::to_string(slot) + " of the weapon order");
        return;
    }
    weapon->haveWeapon = true;
    currentSlot = slot;
}

}  // namespace fc
