#pragma once
// One card of the weapons store: the weapon's name, six stat bars and its
// price in cash and gold, or "Purchased" once it is owned. Ownership is kept
// in the preferences store under name + "Purchased" (1 = bought, default 0).
//
// Fields set in the scene: name, price, goldPrice, the six stats (0..100; a
// bar fills to stat / 100), nameText, priceText, the six fillers (images of
// the Filled kind), isDefault (owned from the start).

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class Text;
class UiImage;

class WeaponDetail : public Component {
  public:
    // The suffix of the purchase key and the caption of a bought card.
    static constexpr const char* purchasedString = prefkeys::kPurchasedSuffix;
    // Names no key; kept beside purchasedString for captions.
    static constexpr const char* selectedString = "Selected";

    std::string name;
    int32_t price = 0;      // cash
    int32_t goldPrice = 0;  // gold
    int32_t damage = 0;
    int32_t fireRate = 0;
    int32_t accuracy = 0;
    int32_t ammo = 0;
    int32_t zoom = 0;
    int32_t range = 0;

    Handle<Text> nameText;
    Handle<Text> priceText;
    Handle<UiImage> damageFiller;
    Handle<UiImage> fireRateFiller;
    Handle<UiImage> accuracyFiller;
    Handle<UiImage> ammoFiller;
    Handle<UiImage> zoomFiller;
    Handle<UiImage> rangeFiller;

    bool isPurchased = false;  // refreshed from the store by every SetDetail
    bool isDefault = false;
    bool isSelected = false;

    // Draws the card: name, price or "Purchased", the six bars.
    void SetDetail();
    void Show() { SetDetail(); }
    void Hide() {}
    // Records the card as bought, then draws it.
    void Purchased();
    void Selected();

    // The key that records this card as bought: name + "Purchased".
    std::string PurchaseKey() const { return name + purchasedString; }
    // The price line of an unbought card: 1500 and 25 give "1500 $   |   25Gold".
    static std::string PriceText(int32_t cash, int32_t gold);

  protected:
    // The card's start: a default weapon is recorded as bought, then drawn.
    void OnCreate() override;
};

}  // namespace fc
