#pragma once
// The kit's weapon table: one WeaponStats per weapon slot, and the weapons
// store's cards, read from the weapons data file (JSON) or, when that file is
// missing or wrong, the built-in table. Every problem is reported as an error
// line naming the file and the field; a file with any problem is not used at all.
//
// File format:
//   { "weapons": [ { "name": "M1911", "damage": 25, "fireRate": 4,
//                    "automatic": false, "clipSize": 8, "spareAmmo": 48,
//                    "reloadTime": 1.3, "range": 60, "spread": 1.2,
//                    "sightsZoom": 1.3, "pellets": 1,
//                    "store": { "price": 0, "goldPrice": 0, "damage": 30,
//                               "fireRate": 45, "accuracy": 55, "ammo": 25,
//                               "zoom": 10, "range": 20,
//                               "ownedFromStart": true } }, ... ] }
// "name" is a weapon slot name (M1911, ShotGun, MP5, Ak47, M4, Sniper,
// RocketLauncher, ...); "pellets" may be left out (1). Slots 2 to 8 must be
// present, each at most once.
// "store" is the slot's store card (WeaponStoreCard): required for slots 2 to
// 8, the store's items 0 to 6, and refused on any other slot. Prices are
// whole numbers from 0 to kMaxStorePrice, the six bars whole numbers from 0 to
// 100; "ownedFromStart" may be left out (false).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/kit/WeaponStats.h"
#include "game/kit/WeaponStoreCard.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class WeaponData {
  public:
    std::array<std::optional<WeaponStats>, kWeaponSlotCount> bySlot{};
    // The store's cards in store order: entry i is the weapon of slot i + 2.
    std::vector<WeaponStoreCard> store;

    // The weapon of `slot`, or nullptr when the table has none.
    const WeaponStats* Find(WeaponType slot) const;

    // The built-in table (slots 2 to 8, each with its store card).
    static WeaponData Defaults();
    // Parses `text`; on any problem returns nothing and appends one message per
    // problem to `errors`, each beginning with `fileName`.
    static std::optional<WeaponData> Parse(std::string_view text, const std::string& fileName,
                                           std::vector<std::string>& errors);
    // Reads and parses `path`; on any problem writes the error lines and
    // returns the built-in table.
    static WeaponData LoadOrDefaults(const std::string& path);

    // "M1911" for WeaponType::M1911; an empty string for a number that is no slot.
    static std::string_view SlotName(WeaponType slot);
};

}  // namespace fc
