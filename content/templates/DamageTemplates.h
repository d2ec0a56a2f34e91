#pragma once
// Templates of the game's projectiles and blast effects, built of
// primitives:
//   RocketTemplate           the player's rocket: RPGRocket on a gravity-free
//                            dynamic body with a small sphere; Lifetime 5 s,
//                            damage 200, impact effect ExplosionEffectTemplate
//   BombTemplate             the jets' bomb: AircraftBomb, a KitExplosive
//                            (damage 300, radius 10 m; the bomb removes itself)
//                            and a 50 kg body with a box
//   DebrisPieceTemplate      one debris piece: a charred box of 1 cm edge with
//                            a light body (the burst scales it, 20 -> 20 cm)
//   ExplosionEffectTemplate  a debris burst of 8 randomly scaled pieces, an
//                            orange PointLight (intensity 4, range 12 m) and a
//                            Kestrion_FlashLight fading it at 2 per second;
//                            one of the explosion blasts plays at the burst;
//                            a white-hot core and a fireball that swell and
//                            fade within half a second, three puffs of smoke
//                            rising for two
//   ShotEffectTemplate       the player's shot: a muzzle flash (0.06 s) and a
//                            tracer the weapon stretches to the shot's end (0.07 s)
//   HitSparkTemplate         a ray's hit: a short bright spark with a few
//                            specks and a puff of dust; no blood, whatever is hit
//   EnemyBulletTemplate      Kestrion_EnemyBullet on a small gravity-free body
// All are content objects alive for the whole run.

#include "engine/core/Template.h"

namespace fc {

const Template& RocketTemplate();
const Template& BombTemplate();
const Template& DebrisPieceTemplate();
const Template& ExplosionEffectTemplate();
const Template& EnemyBulletTemplate();
const Template& ShotEffectTemplate();
const Template& HitSparkTemplate();

}  // namespace fc
