#pragma once
// The one table of hits by body part: what a single hit of `damage` on one
// part leaves of a soldier whose full health is 100. Every path a hit reaches
// a soldier by (a hand-built soldier's receiver, the game's soldier template)
// runs through all of it, so both keep the same rule: only the head changes
// the damage (it removes the full health), and death comes at zero or below.

#include "game/enemies/BodyParts.h"

namespace fc::test {

struct BodyPartHit {
    const char* name;
    BodyParts part;
    float startHealth;  // currentHealth before the hit (full health stays 100)
    float damage;
    bool dies;
    float healthAfter;  // currentHealth right after the hit
    int headShots;      // head hits the level counts for it
};

inline constexpr BodyPartHit kBodyPartHits[] = {
    {"head at full health", BodyParts::Head, 100.0f, 1.0f, true, 0.0f, 1},
    {"head when hurt", BodyParts::Head, 40.0f, 1.0f, true, -60.0f, 1},
    {"body by exactly the full health", BodyParts::Body, 100.0f, 100.0f, true, 0.0f, 0},
    {"body by exactly what is left", BodyParts::Body, 30.0f, 30.0f, true, 0.0f, 0},
    {"body just short", BodyParts::Body, 100.0f, 99.5f, false, 0.5f, 0},
    {"body unchanged", BodyParts::Body, 100.0f, 40.0f, false, 60.0f, 0},
    {"legs unchanged", BodyParts::Legs, 100.0f, 30.0f, false, 70.0f, 0},
    {"legs just short", BodyParts::Legs, 30.0f, 29.5f, false, 0.5f, 0},
};

}  // namespace fc::test
