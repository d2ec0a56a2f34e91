#include "game/menu/WeaponsStore.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPlayer.h"
#include "game/menu/WeaponDetail.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

// Store item i is weapon slot i + kFirstStoreSlot.
constexpr int kFirstStoreSlot = static_cast<int>(WeaponType::M1911);

RectTransform* RectOf(const WeaponDetail* card) {
    return card != nullptr ? card->GetObject().GetComponent<RectTransform>() : nullptr;
}

// Exactly `a` at t = 0 and exactly `b` at t = 1, so a finished turn lands on
// its marker and the arrival test (exact equality) ends it.
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a * (1.0f - t) + b * t;
}

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

std::string GunsKey(int item) {
    return prefkeys::kGunsPrefix + std::to_string(item);
}

}  // namespace

WeaponDetail* WeaponsStore::Card(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return weapons[static_cast<size_t>(index)].Get();
}

void WeaponsStore::OnStart() {
    MarkStoredSelection();
    ReportBadGunKeys();
    currentIndex = Count() - 1;
    OnNextButtonClick();
}

void WeaponsStore::MarkStoredSelection() {
    const int gun = GetWorld().Prefs().ReadInt(prefkeys::kCurrentGun, prefkeys::kDefaultGun);
    // Compared before subtracting: a stored value near the int's low end must not wrap.
    WeaponDetail* card = gun >= kFirstStoreSlot ? Card(gun - kFirstStoreSlot) : nullptr;
    if (card != nullptr) {
        card->isSelected = true;
        return;
    }
    Log::Line("Stored gun " + std::to_string(gun) + " is no item of the store; none is selected");
}

void WeaponsStore::ReportBadGunKeys() const {
    const PreferencesStore& prefs = GetWorld().Prefs();
    const int keys = std::max(Count(), prefkeys::kGrantedGunKeys);
    for (int i = 0; i < keys; ++i) {
        const std::string key = GunsKey(i);
        if (!prefs.HasKey(key)) continue;
        const int slot = prefs.ReadInt(key);
        if (slot >= 0 && slot < kWeaponSlotCount) continue;
        // Play only writes missing keys, so this one stays; the mission skips it.
        Log::Line("Stored " + key + " holds " + std::to_string(slot) +
                  ", no slot of the weapon order; left as it is");
    }
}

void WeaponsStore::OnNextButtonClick() {
    const int count = Count();
    if (count == 0) return SetBuyAndSelectButton();  // no card: nothing to buy or select
    TurnTo(currentIndex < 0 || currentIndex >= count - 1 ? 0 : currentIndex + 1);
    SetBuyAndSelectButton();
    isNextLerp = true;
    tempSpeed = 0.0f;
}

void WeaponsStore::OnPrevButtonClick() {
    const int count = Count();
    if (count == 0) return SetBuyAndSelectButton();  // no card: nothing to buy or select
    TurnTo(currentIndex <= 0 || currentIndex >= count ? count - 1 : currentIndex - 1);
    isPrevLerp = true;
    SetBuyAndSelectButton();
    tempSpeed = 0.0f;
}

// The common start of a page turn: the new card drawn, the character handed its weapon.
void WeaponsStore::TurnTo(int index) {
    SettleLeavingCard();
    previousIndex = currentIndex;
    currentIndex = index;
    if (WeaponDetail* card = Card(currentIndex)) card->SetDetail();
    if (WeaponDetail* left = Card(previousIndex)) left->Hide();
    if (MenuPlayer* player = menuPlayer.Get()) player->ActiveGun(currentIndex + kFirstStoreSlot);
}

void WeaponsStore::SettleLeavingCard() {
    if (!isNextLerp && !isPrevLerp) return;
    if (previousIndex == currentIndex) return;
    RectTransform* leaving = RectOf(Card(previousIndex));
    RectTransform* target = (isNextLerp ? endPos : startPos).Get();
    if (leaving != nullptr && target != nullptr)
        leaving->anchoredPosition = target->anchoredPosition;
}

void WeaponsStore::OnUpdate() {
    if (isNextLerp && Step(true)) {
        isNextLerp = false;
        tempSpeed = 0.0f;
    }
    if (isPrevLerp && Step(false)) {
        isPrevLerp = false;
        tempSpeed = 0.0f;
    }
}

bool WeaponsStore::Step(bool next) {
    // The fixed step, not the frame time: a turn takes the same number of
    // frames at any frame rate.
    tempSpeed += GetTime().fixedStep * speed;
    const float t = tempSpeed >= 1.0f ? 1.0f : (tempSpeed > 0.0f ? tempSpeed : 0.0f);
    RectTransform* shown = RectOf(Card(currentIndex));
    RectTransform* left = RectOf(Card(previousIndex));
    RectTransform* main = mainPos.Get();
    RectTransform* from = (next ? startPos : endPos).Get();
    RectTransform* to = (next ? endPos : startPos).Get();
    // Nothing to move, or nowhere to: the turn is over.
    if (shown == nullptr || main == nullptr || from == nullptr || to == nullptr) return true;
    const Vec2 mainAt = main->anchoredPosition;
    // A single card is both the shown and the left one: it only comes in.
    const bool leaves = left != nullptr && left != shown;
    if (leaves) {
        const Vec2 origin = next ? mainAt : left->anchoredPosition;
        left->anchoredPosition = Lerp(origin, to->anchoredPosition, t);
    }
    shown->anchoredPosition = Lerp(from->anchoredPosition, mainAt, t);
    return shown->anchoredPosition == mainAt &&
           (!leaves || left->anchoredPosition == to->anchoredPosition);
}

void WeaponsStore::SetBuyAndSelectButton() {
    const WeaponDetail* card = Card(currentIndex);
    const bool bought = card != nullptr && card->isPurchased;
    const bool selected = card != nullptr && card->isSelected;
    SetShown(buyButton, card != nullptr && !bought);
    SetShown(selectButton, bought && !selected);
}

void WeaponsStore::OnBuyButtonClick() {
    WeaponDetail* card = Card(currentIndex);
    MainMenuController* menu = MainMenuController::Instance();
    if (card == nullptr || menu == nullptr) return;
    if (menu->GetTotalCash() >= card->price) {
        menu->SetTotalCash(-card->price);
    } else if (menu->GetTotalGold() >= card->goldPrice) {
        menu->SetTotalGold(-card->goldPrice);
    } else {
        SetShown(notEnoughPanel, true);
        return;
    }
    card->Purchased();
    SetBuyAndSelectButton();
}

void WeaponsStore::OnSelectButtonClick() {
    WeaponDetail* card = Card(currentIndex);
    if (card == nullptr) return;
    for (const Handle<WeaponDetail>& w : weapons) {
        if (WeaponDetail* d = w.Get()) d->isSelected = false;
    }
    card->isSelected = true;
    card->SetDetail();
    GetWorld().Prefs().WriteInt(prefkeys::kCurrentGun, currentIndex + kFirstStoreSlot);
    SetBuyAndSelectButton();
}

void WeaponsStore::PlayButton() {
    PreferencesStore& prefs = GetWorld().Prefs();
    for (int i = 0; i < Count(); ++i) {
        const WeaponDetail* card = Card(i);
        if (card == nullptr || !card->isPurchased) continue;
        const std::string key = GunsKey(i);
        if (!prefs.HasKey(key)) prefs.WriteInt(key, i + kFirstStoreSlot);
    }
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnMissionButtonClick();
}

}  // namespace fc
