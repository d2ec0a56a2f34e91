#pragma once
// Tuning of one kind of enemy soldier, as the soldier template applies it,
// and its loading from JSON (an object whose keys are the field names below;
// keys left out keep their defaults).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/physics/LayerMask.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

inline constexpr int kEnemyRagdollLayer = 11;   // ragdoll bodies

struct EnemySoldierTuning {
    float health = 100.0f;        // [Limit: > 0]; currentHealth starts equal to it
    float fireRate = 1.0f;        // seconds between shots
    float bulletRange = 50.0f;    // metres
    int ammoSize = 3;             // shots per clip [Limit: >= 1]
    int clipSize = 3;             // clips per position
    float damage = 10.0f;         // per shot reaching the player
    float reloadTime = 1.5f;      // seconds
    float runSpeed = 3.5f;        // metres/second
    float deathForce = 5.0f;      // strength of the death push
    // Shots hit everything but the enemies' own parts and ragdolls.
    uint32_t hitLayerMask = kAllLayers & ~(LayerBit(kEnemyBodyPartLayer) | LayerBit(kEnemyRagdollLayer));
    uint32_t groundMask = LayerBit(0);  // a commando's landing probe
    AudioClipRef fireSound;       // may be empty
    AudioClipRef deadSound;       // may be empty
};

// Fills `out` from `json`. False with a message in `error` for text that is
// not a JSON object or a value of the wrong kind or out of its limits
// (`out` is then unchanged).
bool ParseEnemySoldierTuning(std::string_view json, EnemySoldierTuning& out, std::string& error);

// The tuning in the file at `path`, or the defaults (one error line) when
// the file is missing or broken; either way with the shipped shot sound.
EnemySoldierTuning LoadEnemySoldierTuningOrDefaults(const std::string& path);

}  // namespace fc
