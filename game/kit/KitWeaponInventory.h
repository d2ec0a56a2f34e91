#pragma once
// The kit's weapons: the weapon order (one object per slot, indexed by
// WeaponType value; an empty entry is a slot without a weapon) and the
// selection.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class KitWeapon;

class KitWeaponInventory : public Component {
public:
    std::vector<Handle<GameObject>> weaponOrder;  // by slot
    int currentSlot = 0;                          // slot being held or selected

    // The weapon in `slot`, or nullptr when the slot is outside the order or empty.
    KitWeapon* WeaponAt(int slot) const;
    // Marks the weapon in `slot` as owned if it is not, and starts selecting it.
    // A slot without a weapon is refused with an error line.
    void ChangeWeapon(int slot);
};

}  // namespace fc
