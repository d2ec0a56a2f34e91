#pragma once
// One card of the weapons store as the weapons data file gives it: what the
// weapon of a slot costs, its six stat bars and whether it is owned from the
// start. Store item i is the weapon of slot i + 2.

#include <string>

#include "game/mission/GameVocabulary.h"

namespace fc {

// Highest price in either currency: far above any balance the game pays
// out, and its negation (the payment) stays inside an int.
inline constexpr int kMaxStorePrice = 1000000000;
// The stat bars run from 0 (empty) to this (full).
inline constexpr int kMaxStoreStat = 100;

struct WeaponStoreCard {
    std::string name;                    // the slot's name: caption and purchase key prefix
    WeaponType slot = WeaponType::None;  // slot in the kit's weapon order
    int price = 0;                       // cash [Limit: 0..kMaxStorePrice]
    int goldPrice = 0;                   // gold [Limit: 0..kMaxStorePrice]
    // The bars [Limit: 0..kMaxStoreStat each].
    int damage = 0;
    int fireRate = 0;
    int accuracy = 0;
    int ammo = 0;
    int zoom = 0;
    int range = 0;
    bool ownedFromStart = false;  // marked bought the first time the store opens
};

}  // namespace fc
