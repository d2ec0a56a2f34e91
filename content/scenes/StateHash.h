#pragma once
// One number for the state a game world is in, to tell two runs apart: the
// same inputs, seed and frame lengths give the same number on every run and
// machine of one build, and any difference in what follows changes it.
//
// FNV-1a 64 over the exact bit patterns of: the clock (frames, game time),
// the world's random generator state, every live object's active flag and
// local transform (scene roots in creation order, then children in order),
// every soldier's health, death, state and landing state, every aircraft's
// kind, state and drop count, the player's health, every weapon's clip and
// reserve, and the mission's kill, head-shot and wave counters.

#include <cstdint>
#include <string>

namespace fc {

class World;

uint64_t StateHash(World& world);
// "State hash: " and the hash in 16 lower-case hex digits: the last line of every run.
std::string StateHashLine(uint64_t hash);

}  // namespace fc
