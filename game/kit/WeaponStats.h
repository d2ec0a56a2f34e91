#pragma once
// The tuning of one weapon of the kit, as the weapons data file gives it.

#include <string>

#include "game/mission/GameVocabulary.h"

namespace fc {

struct WeaponStats {
    std::string name;                      // the slot's name, e.g. "MP5"
    WeaponType slot = WeaponType::None;    // slot in the weapon order
    int damage = 10;                       // per hit [Limit: >= 0]
    float fireRate = 4.0f;                 // shots per second [Limit: > 0]
    bool automatic = false;                // fires while held (else once per press)
    int clipSize = 10;                     // rounds per clip [Limit: >= 1]
    int spareAmmo = 50;                    // rounds carried besides the clip [Limit: >= 0]
    float reloadTime = 1.5f;               // seconds [Limit: >= 0]
    float range = 100.0f;                  // metres the shot reaches [Limit: > 0]
    float spread = 1.0f;                   // cone half-angle of a shot, degrees [Limit: 0..45]
    float sightsZoom = 1.5f;               // magnification down the sights [Limit: >= 1]
    int pellets = 1;                       // rays per shot (optional in the file) [Limit: 1..32]
};

}  // namespace fc
