#pragma once
// The kit's weapons: the weapon order (one object per slot, indexed by
// WeaponType value; an empty entry is a slot without a weapon), the
// selection and the grenades.
//
// Only the selected weapon's object is active. Every selection request
// first shows the requested slot on the HUD's weapon icon, then checks the
// request: the slot must hold a weapon the player owns. Next and previous
// (rising edges of selectNextPress / selectPrevPress) step through the owned
// weapons that count (addsToTotalWeaps), wrapping around.
//
// A press of grenadeHold asks for the grenade slot (the icon shows it),
// throws a grenade (an explosive on a fuse) from the camera when one is
// left, and returns to the held weapon.
//
// Designer fields:
//   audioSources     sources of the inventory; each takes the effects level on start
//   mainSource       plays changeSound when a weapon is selected
//   grenadeTemplate  the thrown object (a small ball when empty)
//   grenades         grenades carried, 3 [Limit: >= 0]
//   throwSpeed       metres/second, 14 [Limit: >= 0]
//   grenadeLife      seconds before a thrown grenade is removed, 4 [Limit: >= 0]
// The built-in grenade (no grenadeTemplate) is a KitExplosive with:
//   grenadeFuse      seconds from the throw to the blast, 2.5 [Limit: > 0, below grenadeLife]
//   grenadeDamage    blast damage at the centre, 150 [Limit: >= 0]
//   grenadeRadius    blast radius, metres, 6 [Limit: > 0]
//   grenadeEffect    debris burst and light spawned at the blast (optional)
//   grenadeSound     clip of the blast (optional)

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace fc {

class AudioSource;
class KitPlayer;
class KitWeapon;

class KitWeaponInventory : public Component {
public:
    std::vector<Handle<GameObject>> weaponOrder;  // by slot
    int currentSlot = 0;                          // slot being held or selected
    std::vector<Handle<AudioSource>> audioSources;
    Handle<AudioSource> mainSource;
    AudioClipRef changeSound;
    TemplateRef grenadeTemplate = nullptr;
    int grenades = 3;
    float throwSpeed = 14.0f;
    float grenadeLife = 4.0f;
    float grenadeFuse = 2.5f;
    float grenadeDamage = 150.0f;
    float grenadeRadius = 6.0f;
    TemplateRef grenadeEffect = nullptr;
    AudioClipRef grenadeSound;

    // The weapon in `slot`, or nullptr when the slot is outside the order or empty.
    KitWeapon* WeaponAt(int slot) const;
    // The selected weapon, or nullptr.
    KitWeapon* CurrentWeapon() const { return WeaponAt(currentSlot); }
    // Marks the weapon in `slot` as owned if it is not, and starts selecting it.
    // A slot without a weapon is refused with an error line.
    void ChangeWeapon(int slot);
    // The selection sequence: the HUD icon, then the checks, then the switch.
    // True when `slot` is now selected.
    bool SelectWeapon(int slot);
    // The owned, counted weapon after (step +1) or before (step -1) the current
    // one, wrapping; -1 when there is no other.
    int NextSlot(int step) const;
    // Throws one grenade if any is left; the thrown object, or nullptr.
    GameObject* ThrowGrenade();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowIcon(int slot);
    void ActivateOnly(int slot);
    void PlayChangeSound();
    GameObject& MakeGrenade();

    Handle<KitPlayer> player_;
    bool lastNext_ = false;
    bool lastPrev_ = false;
    bool lastGrenade_ = false;
};

}  // namespace fc
