/*
 * Keeps one weapon object of the player active at a time and throws grenades. OnUpdate turns fresh
 * button presses into a slot from NextSlot and passes it to SelectWeapon, the path that
 * ChangeWeapon and OnStart also take. currentSlot is the state they share: SelectWeapon moves it
 * only after the slot has passed its checks, so a refused request leaves the held weapon in place.
 * OnStart has to run first, since it finds the player whose input OnUpdate polls.
 */
#include "game/kit/KitWeaponInventory.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitExplosive.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace fc {

KitWeapon* KitWeaponInventory::WeaponAt(int slot) const {
    // The range test comes before the cast, because a slot of -1 would become a huge size_t index.
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    GameObject* o = weaponOrder[static_cast<size_t>(slot)].Get();
    return o != nullptr ? o->GetComponent<KitWeapon>() : nullptr;
}

void KitWeaponInventory::OnStart() {
    player_ = GetObject().GetComponentInParent<KitPlayer>();
    if (!mainSource && !audioSources.empty()) mainSource = audioSources.front();
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        for (const Handle<AudioSource>& h : audioSources) {
            if (AudioSource* s = h.Get()) s->volume = sound->soundVolume;
        }
    }
    // The held weapon (set by a direct selection before this start, or the first
    // owned one) is selected; every other weapon object is put away.
    KitWeapon* held = CurrentWeapon();
    if (held == nullptr || !held->haveWeapon) {
        int first = NextSlot(1);
        if (first >= 0) currentSlot = first;
    }
    // Slot -1 matches no index, so a player who owns nothing starts with every weapon object
    // inactive.
    ActivateOnly(CurrentWeapon() != nullptr && CurrentWeapon()->haveWeapon ? currentSlot : -1);
    // The object is already active and currentSlot already matches, so SelectWeapon finds no
    // change: it sets the icon without playing the change sound.
    if (CurrentWeapon() != nullptr && CurrentWeapon()->haveWeapon) SelectWeapon(currentSlot);
}

void KitWeaponInventory::ChangeWeapon(int slot) {
    KitWeapon* weapon = WeaponAt(slot);
    // Ownership is granted first because SelectWeapon refuses a weapon that is not owned. After
    // this, only a slot without a weapon can still fail.
    if (weapon != nullptr) weapon->haveWeapon = true;
    if (!SelectWeapon(slot) && weapon == nullptr) {
        Log::Error("No weapon in slot " + std::to_string(slot) + " of the weapon order");
    }
}

void KitWeaponInventory::ShowIcon(int slot) {
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.Get() : nullptr;
    if (ui != nullptr) ui->ChangeWeaponIcon(slot);
}

bool KitWeaponInventory::SelectWeapon(int slot) {
    ShowIcon(slot);
    KitWeapon* weapon = WeaponAt(slot);
    if (weapon == nullptr || !weapon->haveWeapon) return false;
    // Must be worked out before currentSlot and the active flags are overwritten below. Selecting
    // the weapon already in hand counts as no change and stays silent.
    bool changed = slot != currentSlot || !weapon->GetObject().ActiveSelf();
    currentSlot = slot;
    ActivateOnly(slot);
    if (changed) PlayChangeSound();
    return true;
}

void KitWeaponInventory::ActivateOnly(int slot) {
    for (size_t i = 0; i < weaponOrder.size(); ++i) {
        GameObject* o = weaponOrder[i].Get();
        bool active = static_cast<int>(i) == slot;
        // Objects already in the wanted state are skipped, so reselecting a slot does not switch
        // its weapon off and on.
        if (o != nullptr && o->ActiveSelf() != active) o->SetActive(active);
    }
}

void KitWeaponInventory::PlayChangeSound() {
    AudioSource* s = mainSource.Get();
    if (s == nullptr || !changeSound) return;
    // The level is read again for each change, so a sound setting altered since the start is heard
    // here.
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) s->volume = sound->soundVolume;
    s->PlayOneShot(changeSound);
}

int KitWeaponInventory::NextSlot(int step) const {
    int n = static_cast<int>(weaponOrder.size());
    if (n == 0) return -1;
    // Without a valid current slot the walk starts one step outside the order: forward from n - 1
    // it tries slot 0 first, backward from 0 it tries n - 1.
    int start = (currentSlot >= 0 && currentSlot < n) ? currentSlot : (step > 0 ? n - 1 : 0);
    for (int k = 1; k < n; ++k) {
        // The second modulo keeps the index non-negative, as % in C++ keeps the sign of the
        // dividend. With n = 5, start = 0 and step = -1, k = 1 gives -1, then 4, then 4.
        int slot = ((start + step * k) % n + n) % n;
        const KitWeapon* w = WeaponAt(slot);
        if (w != nullptr && w->haveWeapon && w->addsToTotalWeaps) return slot;
    }
    // Only the held weapon (or none) counts: there is nothing to step to.
    return -1;
}

void KitWeaponInventory::OnUpdate() {
    KitPlayer* p = player_.Get();
    InputControl* input = p != nullptr ? p->Input() : nullptr;
    if (input == nullptr) return;
    bool next = input->selectNextPress, prev = input->selectPrevPress, grenade = input->grenadeHold;
    bool live = !p->IsDead() && !p->restarting;
    if (live && next && !lastNext_) {
        if (int slot = NextSlot(1); slot >= 0) SelectWeapon(slot);
    }
    if (live && prev && !lastPrev_) {
        if (int slot = NextSlot(-1); slot >= 0) SelectWeapon(slot);
    }
    if (live && grenade && !lastGrenade_) {
        ShowIcon(static_cast<int>(WeaponType::Grenade));
        ThrowGrenade();
        SelectWeapon(currentSlot);  // back to the held weapon
    }
    // The button states are stored even while the player is dead or restarting, so a button held
    // through that time is not taken as a new press afterwards.
    lastNext_ = next;
    lastPrev_ = prev;
    lastGrenade_ = grenade;
}

GameObject* KitWeaponInventory::ThrowGrenade() {
    if (grenades <= 0) return nullptr;
    grenades -= 1;
    KitPlayer* p = player_.Get();
    KitCameraControl* cam = p != nullptr ? p->CameraControlComponent.Get() : nullptr;
    const Transform& from = cam != nullptr ? cam->GetTransform() : GetTransform();
    Vec3 forward = from.Forward();
    Vec3 at = from.Position() + forward * 0.6f;
    World& world = GetWorld();
    GameObject& g = grenadeTemplate != nullptr ? world.Instantiate(*grenadeTemplate, at, from.Rotation())
                                               : MakeGrenade();
    g.transform.SetPosition(at);
    // A lobbed throw: along the view, a little upward.
    if (RigidBody* body = g.GetComponent<RigidBody>()) body->SetVelocity((forward + kUp * 0.25f) * throwSpeed);
    // This removal runs on its own clock from the throw, so the fuse must be shorter: 2.5 s
    // against 4 s by default.
    world.Destroy(g, grenadeLife);
    return &g;
}

// The grenade is returned without a position; ThrowGrenade places it and sets it moving.
GameObject& KitWeaponInventory::MakeGrenade() {
    GameObject& g = GetWorld().CreateObject("Grenade");
    g.transform.SetLocalScale(Vec3(0.12f));
    g.AddComponent<MeshRenderer>(PrimitiveShape::Sphere, Vec4(0.2f, 0.26f, 0.16f, 1.0f));
    g.AddComponent<SphereCollider>();
    RigidBody& body = g.AddComponent<RigidBody>();
    body.mass = 0.4f;
    body.drag = 0.1f;
    KitExplosive& explosive = g.AddComponent<KitExplosive>();
    explosive.fuseTime = grenadeFuse;
    explosive.explosionDamage = grenadeDamage;
    explosive.radius = grenadeRadius;
    explosive.explosionEffect = grenadeEffect;
    explosive.explosionSound = grenadeSound;
    return g;
}

}  // namespace fc
