#pragma once
// The game's generated sound files (content/audio/*.wav, made by
// tools/soundgen/soundgen.py): one per SoundType for the sound
// controller's clip list, and the character kit's own sounds.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/audio/SoundType.h"

namespace fc {

// File name (without folder) of a sound type's clip, e.g. "jump.wav";
// empty for a number outside the SoundType list.
std::string_view GameSoundFileName(SoundType type);

// Full path of a file in content/audio.
std::string GameAudioPath(std::string_view fileName);

// One entry per SoundType, in type order, named after the file. A file that
// cannot be read leaves its entry's clip empty (one error line each).
std::vector<Kestrion_SoundController::Audios> LoadGameSounds();

// The kit's sounds by name (see kKitSoundNames), nullptr with an error line
// when missing.
AudioClipRef LoadKitSound(std::string_view name);

// Names LoadKitSound takes: footsteps (three variants), gunshots per weapon
// class, reload, dry fire, death and the drowning death.
inline constexpr std::string_view kKitSoundNames[] = {
    "kit_footstep1",     "kit_footstep2",       "kit_footstep3",      "kit_gunshot_pistol",
    "kit_gunshot_rifle", "kit_gunshot_shotgun", "kit_gunshot_sniper", "kit_reload",
    "kit_empty_click",   "kit_death",           "kit_death_drown",
};

}  // namespace fc
