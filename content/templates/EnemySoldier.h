#pragma once
// The enemy soldier and its ragdoll, built of primitives.
//
// Soldier: a humanoid rig with an animator (bools "Run", "Shoot", "Reload",
// "Ground", trigger "Hit", float "Type"; layers 0 base, 1 upper body, 2 fall)
// and a pose driver, a navigation agent, an audio source, a muzzle (the
// soldier's spawnPoint) whose first child is the bullet tracer and second the
// flash, and head / body / legs colliders on the enemy body-part layer, each
// with a damage receiver. Root origin between the feet, facing +Z.
//
// Ragdoll: the same figure as dynamic bodies (pelvis, chest, head, two legs)
// joined by cone-twist joints, removed by its manager after a while.
#include "content/templates/EnemySoldierTuning.h"
#include "engine/core/Template.h"

namespace fc {

// The ragdoll template (with a remover set to `lifeSeconds`).
Template MakeEnemyRagdollTemplate(float lifeSeconds = 10.0f);

// The soldier template; `ragdoll` must outlive it (content lives for the run).
Template MakeEnemySoldierTemplate(TemplateRef ragdoll, const EnemySoldierTuning& tuning = {});

// Templates tuned by data/enemy_soldier.json (defaults where it is missing
// or broken), made once and kept for the run.
const Template& EnemyRagdollTemplate();
const Template& EnemySoldierTemplate();

}  // namespace fc
