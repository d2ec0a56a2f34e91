#include "game/menu/MenuPlayer.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

void MenuPlayer::OnEnable() {
    gunIndex = GetWorld().Prefs().ReadInt(prefkeys::kCurrentGun, prefkeys::kDefaultGun);
    ActiveGun(gunIndex);
}

void MenuPlayer::OnStart() {
    anim = GetObject().GetComponent<Animator>();
}

void MenuPlayer::ActiveGun(int index) {
    gunIndex = index;
    StopRoutine(equip_);
    // Switched off, the character shows its weapon again when it comes back
    // (from the stored gun); a routine cannot run on it meanwhile.
    if (!GetObject().ActiveInHierarchy()) return;
    equip_ = StartRoutine(Equip());
}

Routine MenuPlayer::Equip() {
    HideGuns();
    if (Animator* a = FindAnimator()) {
        a->SetFloat("Blend", static_cast<float>(gunIndex));
        a->SetTrigger("Equip");
    }
    const float wait = equipTime > 0.0f ? equipTime : 0.0f;  // NaN waits nothing too
    co_await WaitSeconds{wait};
    ShowGun(gunIndex);
}

void MenuPlayer::HideGuns() {
    for (const Handle<GameObject>& gun : playerGuns) {
        GameObject* g = gun.Get();
        if (g != nullptr && g->ActiveSelf()) g->SetActive(false);
    }
}

void MenuPlayer::ShowGun(int slot) {
    GameObject* gun = nullptr;
    if (slot >= 0 && static_cast<size_t>(slot) < playerGuns.size()) {
        gun = playerGuns[static_cast<size_t>(slot)].Get();
    }
    if (gun == nullptr) {
        // A stored gun from an older save or a slot the menu has no model
        // for: the character stays empty-handed rather than read past the list.
        Log::Line("Menu character has no weapon model for slot " + std::to_string(slot) +
                  "; showing none");
        return;
    }
    gun->SetActive(true);
}

Animator* MenuPlayer::FindAnimator() {
    if (!anim) anim = GetObject().GetComponent<Animator>();
    return anim.Get();
}

}  // namespace fc
