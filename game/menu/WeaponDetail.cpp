/*
 * Treats the preferences store as the record of ownership: creation and purchase write the key
 * first and then redraw through SetDetail, which reads it back.
 */
#include "game/menu/WeaponDetail.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

namespace {

constexpr float kFullStat = 100.0f;

void Fill(const Handle<UiImage>& filler, int32_t stat) {
    // The float divisor keeps the fraction: a stat of 75 fills 0.75 of the bar.
    if (UiImage* image = filler.Get()) image->fillAmount = static_cast<float>(stat) / kFullStat;
}

}  // namespace

std::string WeaponDetail::PriceText(int32_t cash, int32_t gold) {
    return std::to_string(cash) + " $   |   " + std::to_string(gold) + "Gold";
}

void WeaponDetail::SetDetail() {
    // Only a stored 1 counts as owned; a missing key reads as 0.
    isPurchased = GetWorld().Prefs().ReadInt(PurchaseKey(), 0) == 1;
    if (Text* t = priceText.Get())
        t->text = isPurchased ? purchasedString : PriceText(price, goldPrice);
    Fill(damageFiller, damage);
    Fill(fireRateFiller, fireRate);
    Fill(accuracyFiller, accuracy);
    Fill(ammoFiller, ammo);
    Fill(zoomFiller, zoom);
    Fill(rangeFiller, range);
    if (Text* t = nameText.Get()) t->text = name;
}

void WeaponDetail::Purchased() {
    GetWorld().Prefs().WriteInt(PurchaseKey(), 1);
    SetDetail();
}

void WeaponDetail::Selected() {
    isSelected = true;
    SetDetail();
}

void WeaponDetail::OnCreate() {
    // Written before SetDetail, so the first drawing already shows the card as owned.
    if (isDefault) GetWorld().Prefs().WriteInt(PurchaseKey(), 1);
    SetDetail();
}

}  // namespace fc
