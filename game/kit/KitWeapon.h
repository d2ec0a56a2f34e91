#pragma once
// One weapon of the kit's weapon order.

#include "engine/core/Component.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class KitWeapon : public Component {
public:
    bool haveWeapon = false;       // the player owns it
    bool addsToTotalWeaps = false; // next/previous weapon cycle through it
    WeaponType weaponType = WeaponType::None;
};

}  // namespace fc
