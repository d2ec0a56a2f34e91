#pragma once
// Templates of the game's projectiles and blast effects, built of
// primitives:
//   RocketTemplate           the player's rocket: RPGRocket on a gravity-free
//                            dynamic body with a small sphere; Lifetime 5 s,
//                            damage 200, impact effect ExplosionEffectTemplate
//   BombTemplate             the jets' bomb: AircraftBomb, a KitExplosive
//                            (damage 300, radius 10 m; the bomb removes itself)
//                            and a 50 kg body with a box
//   DebrisPieceTemplate      one debris piece: a box of 1 cm edge with a light
//                            body (the burst scales it, 20 -> 20 cm)
//   ExplosionEffectTemplate  a debris burst of 8 randomly scaled pieces, an
//                            orange PointLight (intensity 4, range 12 m) and a
//                            Kestrion_FlashLight fading it at 2 per second
//   EnemyBulletTemplate      Kestrion_EnemyBullet on a small gravity-free body
// All are content objects alive for the whole run.

#include "engine/core/Template.h"

namespace fc {

const Template& RocketTemplate();
const Template& BombTemplate();
const Template& DebrisPieceTemplate();
const Template& ExplosionEffectTemplate();
const Template& EnemyBulletTemplate();

}  // namespace fc
