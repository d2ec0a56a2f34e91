/*
 * Assembles the projectiles, the debris and the short-lived effects of shots, hits and explosions.
 * Each build function fills in one root object, and a matching accessor wraps it in a static
 * template. The templates refer to one another in one direction: rocket and bomb name the
 * explosion, and the explosion names the debris piece. Effects are layered from billboards that
 * each carry their own FadingEffect, so timing and drawing order are set by the values and the
 * order of the calls here.
 */
#include "content/templates/DamageTemplates.h"

#include "content/audio/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Billboard.h"
#include "engine/render/FadingEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "game/air/AircraftBomb.h"
#include "game/enemies/Kestrion_EnemyBullet.h"
#include "game/enemies/Kestrion_ExplosionObject.h"
#include "game/enemies/Kestrion_FlashLight.h"
#include "game/enemies/RPGRocket.h"
#include "game/kit/KitExplosive.h"

namespace fc {

namespace {

// A shape child, so the root's scale and the collider stay the template's own.
void AddShape(GameObject& root, PrimitiveShape shape, Vec3 scale, Vec4 color) {
    GameObject& mesh = root.GetWorld().CreateObject("Mesh", &root.transform);
    mesh.transform.SetLocalScale(scale);
    mesh.AddComponent<MeshRenderer>(shape, color);
}

// A camera-facing square on a child that fades, grows and removes itself;
// `glow` adds its light (fire, sparks), otherwise it covers (smoke, dust).
GameObject& AddGlow(GameObject& root, const char* name, Vec3 offset, float size, Vec4 color,
                    float life, float startScale, float endScale, float rise = 0.0f,
                    bool glow = true) {
    // The parameters life, startScale, endScale and rise are neighbouring floats, so swapped
    // arguments still compile. Callers that want a covering puff must also pass rise, because glow
    // comes after it.
    GameObject& o = root.GetWorld().CreateObject(name, &root.transform);
    o.transform.SetLocalPosition(offset);
    Billboard& b = o.AddComponent<Billboard>();
    b.size = size;
    b.color = color;
    b.glow = glow;
    FadingEffect& fade = o.AddComponent<FadingEffect>();
    fade.life = life;
    fade.startScale = startScale;
    fade.endScale = endScale;
    fade.rise = rise;
    return o;
}

// For projectiles that should fly straight: with gravity off the path doesn't sag. The body still
// has mass and takes part in collisions.
RigidBody& AddFreeBody(GameObject& root, float mass) {
    RigidBody& body = root.AddComponent<RigidBody>();
    body.mass = mass;
    body.useGravity = false;
    return body;
}

// The mesh is 0.6 m long, but the collider is a sphere of radius 0.12 m at the root, so contact is
// judged near the rocket's middle and doesn't depend on how it is turned.
void BuildRocket(GameObject& root) {
    AddShape(root, PrimitiveShape::Cube, {0.12f, 0.12f, 0.6f}, {0.3f, 0.35f, 0.25f, 1.0f});
    root.AddComponent<SphereCollider>().radius = 0.12f;
    AddFreeBody(root, 2.0f);
    RPGRocket& rocket = root.AddComponent<RPGRocket>();
    rocket.Lifetime = 5;
    rocket.damage = 200.0f;
    rocket.hitEffect = &ExplosionEffectTemplate();
}

// The box has the same size as the mesh, so the visible hull is what touches the ground.
// AddFreeBody is not used here because it would switch gravity off, and a bomb has to fall.
void BuildBomb(GameObject& root) {
    AddShape(root, PrimitiveShape::Cube, {0.4f, 0.4f, 1.4f}, {0.2f, 0.22f, 0.2f, 1.0f});
    root.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 1.4f};
    RigidBody& body = root.AddComponent<RigidBody>();
    body.mass = 50.0f;
    KitExplosive& explosive = root.AddComponent<KitExplosive>();
    explosive.explosionDamage = 300.0f;
    explosive.radius = 10.0f;
    explosive.explosionForce = 60.0f;
    explosive.explosionEffect = &ExplosionEffectTemplate();
    explosive.removeOnDetonate = false;  // the bomb's own timer removes it
    root.AddComponent<AircraftBomb>();
}

// One edge length feeds both mesh and box, so they agree at whatever scale the burst applies. At a
// scale of 20, 0.01 m becomes 0.2 m.
void BuildDebrisPiece(GameObject& root) {
    constexpr float kEdge = 0.01f;
    AddShape(root, PrimitiveShape::Cube, Vec3(kEdge), {0.22f, 0.19f, 0.16f, 1.0f});
    root.AddComponent<BoxCollider>().size = Vec3(kEdge);
    root.AddComponent<RigidBody>().mass = 0.5f;
}

void BuildExplosionEffect(GameObject& root) {
    Kestrion_ExplosionObject& burst = root.AddComponent<Kestrion_ExplosionObject>();
    burst.PieceTemplate = &DebrisPieceTemplate();
    burst.Num = 8;
    burst.Scale = 20;
    burst.RandomScale = true;
    // Twice as strong upwards as sideways, so the pieces are thrown up more than out.
    burst.Force = {150.0f, 300.0f, 150.0f};
    burst.LifeTimeObject = 2.0f;
    burst.Sounds = ExplosionClips();
    PointLight& light = root.AddComponent<PointLight>();
    light.color = {1.0f, 0.6f, 0.25f};
    light.intensity = 4.0f;
    light.range = 12.0f;
    root.AddComponent<Kestrion_FlashLight>().LightMult = 2.0f;
    // Drawn in this order: smoke behind, then the fireball, the core on top.
    const Vec4 smoke{0.24f, 0.22f, 0.21f, 0.75f};
    // The last argument turns glow off: smoke covers what is behind it. Created after the fire it
    // would hide the fireball. Growing from 0.5 to 2.4 makes this puff almost five times as wide
    // by the end.
    AddGlow(root, "Smoke", {0.4f, 0.9f, 0.0f}, 3.4f, smoke, 2.4f, 0.5f, 2.4f, 1.6f, false);
    AddGlow(root, "Smoke", {-0.6f, 1.2f, 0.3f}, 3.0f, smoke, 2.0f, 0.6f, 2.2f, 2.0f, false);
    AddGlow(root, "Smoke", {0.0f, 1.6f, -0.4f}, 2.6f, smoke, 2.2f, 0.4f, 2.6f, 2.4f, false);
    GameObject& fireball = AddGlow(root, "Fireball", {0.0f, 1.0f, 0.0f}, 4.5f,
                                   {1.0f, 0.42f, 0.08f, 0.9f}, 0.8f, 0.5f, 1.8f, 1.2f);
    // AddGlow has no parameter for fadePower, so it is set afterwards; the component was added in
    // that call and can't be null.
    fireball.GetComponent<FadingEffect>()->fadePower = 1.2f;
    AddGlow(root, "FireCore", {0.0f, 0.9f, 0.0f}, 2.8f, {1.0f, 0.9f, 0.6f, 1.0f}, 0.25f, 0.6f,
            1.3f);
}

// The mesh scale is a diameter and the collider takes a radius, so 0.04 and 0.02 describe the same
// sphere.
void BuildEnemyBullet(GameObject& root) {
    AddShape(root, PrimitiveShape::Sphere, Vec3(0.04f), {1.0f, 0.9f, 0.4f, 1.0f});
    root.AddComponent<SphereCollider>().radius = 0.02f;
    AddFreeBody(root, 1.0f);
    root.AddComponent<Kestrion_EnemyBullet>();
}

void BuildShotEffect(GameObject& root) {
    // The flash: an orange glow with a white core, gone in a few frames.
    Billboard& glow = root.AddComponent<Billboard>();
    glow.size = 0.42f;
    glow.color = {1.0f, 0.65f, 0.22f, 0.9f};
    glow.glow = true;
    FadingEffect& fade = root.AddComponent<FadingEffect>();
    fade.life = 0.08f;
    fade.endScale = 1.6f;
    // The core sits 5 cm ahead of the glow on z, which keeps the two squares from sharing one
    // plane.
    AddGlow(root, "FlashCore", {0.0f, 0.0f, 0.05f}, 0.2f, {1.0f, 0.96f, 0.8f, 1.0f}, 0.05f, 1.0f,
            1.2f);
    GameObject& tracer = root.GetWorld().CreateObject("Tracer", &root.transform);
    LineRenderer& line = tracer.AddComponent<LineRenderer>();
    // The line's points are taken as world positions, so the tracer stays on the shot's path even
    // if the root moves. No points are set here; the weapon supplies them for each shot.
    line.useWorldSpace = true;
    line.width = 0.025f;
    line.color = {1.0f, 0.88f, 0.5f, 0.8f};
    line.glow = true;
    // The lifetimes have to stay in order: core 0.05 s, tracer 0.07 s, root 0.08 s. A tracer given
    // 0.1 s would be cut off when the root goes.
    tracer.AddComponent<FadingEffect>().life = 0.07f;
    // The root lives longest of the parts, so its removal takes them all.
}

// The spark is on the root itself, so its 0.4 s must outlast the children: the specks last 0.12 s
// and the dust 0.35 s.
void BuildHitSpark(GameObject& root) {
    Billboard& spark = root.AddComponent<Billboard>();
    spark.size = 0.7f;
    spark.color = {1.0f, 0.9f, 0.6f, 1.0f};
    spark.glow = true;
    FadingEffect& fade = root.AddComponent<FadingEffect>();
    fade.life = 0.4f;
    fade.startScale = 1.0f;
    fade.endScale = 0.3f;
    fade.fadePower = 2.5f;  // bright for a few frames, then a dim ember
    // Specks thrown off the hit point, towards the shooter (the root faces it).
    const Vec3 specks[] = {{0.12f, 0.1f, 0.15f}, {-0.1f, 0.16f, 0.1f}, {0.02f, -0.08f, 0.2f}};
    for (const Vec3& at : specks) {
        AddGlow(root, "Speck", at, 0.12f, {1.0f, 0.75f, 0.35f, 1.0f}, 0.12f, 1.0f, 0.5f);
    }
    // A puff of dust that lingers a moment after the spark.
    AddGlow(root, "Dust", {0.0f, 0.05f, 0.1f}, 0.35f, {0.62f, 0.56f, 0.48f, 0.55f}, 0.35f, 0.6f,
            1.6f, 0.4f, false);
}

}  // namespace

// Construction on first use means other templates can take this address at any time without
// depending on the order in which globals are initialised. The accessors below work the same way.
const Template& RocketTemplate() {
    static const Template t("RPGRocket", BuildRocket);
    return t;
}

const Template& BombTemplate() {
    static const Template t("Bomb", BuildBomb);
    return t;
}

const Template& DebrisPieceTemplate() {
    static const Template t("DebrisPiece", BuildDebrisPiece);
    return t;
}

// The rocket and the bomb share this one template, so a change to the blast's look shows in both;
// their damage is set separately in their own build functions.
const Template& ExplosionEffectTemplate() {
    static const Template t("Explosion", BuildExplosionEffect);
    return t;
}

const Template& EnemyBulletTemplate() {
    static const Template t("EnemyBullet", BuildEnemyBullet);
    return t;
}

const Template& ShotEffectTemplate() {
    static const Template t("ShotEffect", BuildShotEffect);
    return t;
}

const Template& HitSparkTemplate() {
    static const Template t("HitSpark", BuildHitSpark);
    return t;
}

}  // namespace fc
