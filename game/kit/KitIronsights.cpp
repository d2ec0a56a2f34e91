/*
 * Turns the held zoom input into an aiming state each frame, then updates the zoom, the look's
 * sensitivity and the camera's field of view in that order. The sights need a living player and a
 * held weapon that is not reloading.
 */
#include "game/kit/KitIronsights.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"

namespace fc {

void KitIronsights::OnStart() {
    if (!camera) camera = GetObject().GetComponent<Camera>();
    // Read here, before OnUpdate begins changing the camera's value.
    if (Camera* c = camera.Get()) baseFieldOfView = c->fieldOfView;
    player_ = GetObject().GetComponentInParent<KitPlayer>();
    look_ = GetObject().GetComponent<SmoothMouseLook>();
}

KitWeapon* KitIronsights::HeldWeapon() const {
    KitPlayer* p = player_.Get();
    KitWeaponInventory* inv = p != nullptr ? p->PlayerWeaponsComponent.Get() : nullptr;
    return inv != nullptr ? inv->CurrentWeapon() : nullptr;
}

bool KitIronsights::WantsSights() const {
    KitPlayer* p = player_.Get();
    InputControl* input = p != nullptr ? p->Input() : nullptr;
    // A non-null input implies a player, so p can be used here.
    if (input == nullptr || p->IsDead() || !input->zoomHold) return false;
    KitWeapon* w = HeldWeapon();
    return w != nullptr && !w->IsReloading();
}

void KitIronsights::OnUpdate() {
    bool want = WantsSights();
    // Sounds play only on a change; a reload with zoom held lowers the sights, and its end raises
    // them again.
    if (want != aiming_) {
        aiming_ = want;
        PlaySound(want ? sightsUpSound : sightsDownSound);
    }
    KitWeapon* w = HeldWeapon();
    zoom_ = aiming_ && w != nullptr ? std::max(1.0f, w->sightsZoom) : 1.0f;
    if (SmoothMouseLook* look = look_.Get())
        look->sensitivityAmt = look->sensitivity * SensitivityFactor();
    Camera* c = camera.Get();
    if (c == nullptr) return;
    // Closes a share of the remaining gap: speed 10 and a 0.02 s frame give 0.2. The cap at 1
    // keeps a long frame from overshooting the target.
    float blend = std::min(1.0f, zoomSpeed * GetTime().frameTime);
    c->fieldOfView += (TargetFieldOfView() - c->fieldOfView) * blend;
}

void KitIronsights::PlaySound(const AudioClipRef& clip) {
    AudioSource* s = source.Get();
    if (s == nullptr || !clip) return;
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) s->volume = sound->soundVolume;
    s->PlayOneShot(clip);
}

}  // namespace fc
