#pragma once
// What BuildPlayer needs besides the world: the weapon table and where the
// player stands, plus the kit's clips (each may be empty: that sound is
// then silent). A weapon's shot is fireSoundBySlot[its slot] when that is
// set, else fireSound; grenadeSound is the thrown grenade's blast. shotEffect and hitEffect are the
// weapons' muzzle flash with tracer and their hit spark (KitWeapon), none when empty.

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/kit/WeaponData.h"

namespace fc {

struct PlayerKitOptions {
    WeaponData weapons = WeaponData::Defaults();
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    AudioClipRef fireSound, readySound, emptySound, reloadSound, impactSound;
    AudioClipRef changeSound, sightsUpSound, sightsDownSound, grenadeSound, deathSound, drownSound;
    std::array<AudioClipRef, kWeaponSlotCount> fireSoundBySlot{};
    std::vector<AudioClipRef> stepClips;
    TemplateRef shotEffect = nullptr;
    TemplateRef hitEffect = nullptr;
};

}  // namespace fc
