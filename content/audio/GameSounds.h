#pragma once
// The game's generated sound files (content/audio/*.wav, made by
// tools/soundgen/soundgen.py, 16-bit mono at 22050 Hz): one per SoundType
// for the sound controller's clip list, the character kit's sounds, the
// enemy soldier's shot, and the templates' explosion blasts and aircraft
// engine loops.
//
// Each clip is read and decoded on the first use of its sound
// (AudioClip::OnFirstUse), so a start-up reads none of them. A file that is
// missing leaves its clip empty (nullptr); one that cannot be decoded plays
// silence; either after one error line naming the file.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/audio/SoundType.h"
#include "game/kit/PlayerKitOptions.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

// File name (without folder) of a sound type's clip, e.g. "jump.wav";
// empty for a number outside the SoundType list.
std::string_view GameSoundFileName(SoundType type);

// Full path of a file in content/audio.
std::string GameAudioPath(std::string_view fileName);

// One entry per SoundType, in type order, named after the file.
std::vector<Kestrion_SoundController::Audios> LoadGameSounds();

// The clip of content/audio/<name>.wav, or nullptr when the file is missing.
AudioClipRef LoadGameSound(std::string_view name);

// The file of each clip field of the kit. fireSound is the shot of a gun
// without one of its own in kGunSounds.
struct KitSoundFile {
    AudioClipRef PlayerKitOptions::*field;
    std::string_view name;
};
inline constexpr KitSoundFile kKitSoundFiles[] = {
    {&PlayerKitOptions::fireSound, "kit_gunshot_m4"},
    {&PlayerKitOptions::readySound, "kit_ready"},
    {&PlayerKitOptions::emptySound, "kit_empty_click"},
    {&PlayerKitOptions::reloadSound, "kit_reload"},
    {&PlayerKitOptions::impactSound, "kit_impact"},
    {&PlayerKitOptions::changeSound, "kit_change"},
    {&PlayerKitOptions::sightsUpSound, "kit_sights_up"},
    {&PlayerKitOptions::sightsDownSound, "kit_sights_down"},
    {&PlayerKitOptions::grenadeSound, "kit_grenade_blast"},
    {&PlayerKitOptions::deathSound, "kit_death"},
    {&PlayerKitOptions::drownSound, "kit_death_drown"},
};

// Each gun's shot, by weapon slot.
struct GunSoundFile {
    WeaponType slot;
    std::string_view name;
};
inline constexpr GunSoundFile kGunSounds[] = {
    {WeaponType::M1911, "kit_gunshot_pistol"},
    {WeaponType::ShotGun, "kit_gunshot_shotgun"},
    {WeaponType::MP5, "kit_gunshot_mp5"},
    {WeaponType::Ak47, "kit_gunshot_ak47"},
    {WeaponType::M4, "kit_gunshot_m4"},
    {WeaponType::Sniper, "kit_gunshot_sniper"},
    {WeaponType::RocketLauncher, "kit_gunshot_rocket"},
};

// The footstep variants the kit picks from at random.
inline constexpr std::string_view kFootstepSounds[] = {"kit_footstep1", "kit_footstep2",
                                                       "kit_footstep3"};

// Fills every clip of `options` from the tables above (a file shared by
// two fields is read once).
void LoadKitSounds(PlayerKitOptions& options);

// An enemy soldier's shot, read with the soldier tuning (its fireSound).
inline constexpr std::string_view kEnemyGunshotSound = "enemy_gunshot";

// The templates' sounds, each read on first use and kept for the run.
inline constexpr std::string_view kExplosionSounds[] = {"explosion1", "explosion2"};
inline constexpr std::string_view kHelicopterRotorSound = "helicopter_rotor";
inline constexpr std::string_view kJetEngineSound = "jet_engine";
// The explosion blasts that could be read (one is picked per blast).
const std::vector<AudioClipRef>& ExplosionClips();
// The engine loops (nullptr when the file could not be read).
const AudioClipRef& HelicopterRotorClip();
const AudioClipRef& JetEngineClip();

}  // namespace fc
