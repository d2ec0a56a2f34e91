#include "content/templates/DamageTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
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

RigidBody& AddFreeBody(GameObject& root, float mass) {
    RigidBody& body = root.AddComponent<RigidBody>();
    body.mass = mass;
    body.useGravity = false;
    return body;
}

void BuildRocket(GameObject& root) {
    AddShape(root, PrimitiveShape::Cube, {0.12f, 0.12f, 0.6f}, {0.3f, 0.35f, 0.25f, 1.0f});
    root.AddComponent<SphereCollider>().radius = 0.12f;
    AddFreeBody(root, 2.0f);
    RPGRocket& rocket = root.AddComponent<RPGRocket>();
    rocket.Lifetime = 5;
    rocket.damage = 200.0f;
    rocket.hitEffect = &ExplosionEffectTemplate();
}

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

void BuildDebrisPiece(GameObject& root) {
    constexpr float kEdge = 0.01f;
    AddShape(root, PrimitiveShape::Cube, Vec3(kEdge), {0.35f, 0.3f, 0.25f, 1.0f});
    root.AddComponent<BoxCollider>().size = Vec3(kEdge);
    root.AddComponent<RigidBody>().mass = 0.5f;
}

void BuildExplosionEffect(GameObject& root) {
    Kestrion_ExplosionObject& burst = root.AddComponent<Kestrion_ExplosionObject>();
    burst.PieceTemplate = &DebrisPieceTemplate();
    burst.Num = 8;
    burst.Scale = 20;
    burst.RandomScale = true;
    burst.Force = {150.0f, 300.0f, 150.0f};
    burst.LifeTimeObject = 2.0f;
    PointLight& light = root.AddComponent<PointLight>();
    light.color = {1.0f, 0.6f, 0.25f};
    light.intensity = 4.0f;
    light.range = 12.0f;
    root.AddComponent<Kestrion_FlashLight>().LightMult = 2.0f;
}

void BuildEnemyBullet(GameObject& root) {
    AddShape(root, PrimitiveShape::Sphere, Vec3(0.04f), {1.0f, 0.9f, 0.4f, 1.0f});
    root.AddComponent<SphereCollider>().radius = 0.02f;
    AddFreeBody(root, 1.0f);
    root.AddComponent<Kestrion_EnemyBullet>();
}

}  // namespace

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

const Template& ExplosionEffectTemplate() {
    static const Template t("Explosion", BuildExplosionEffect);
    return t;
}

const Template& EnemyBulletTemplate() {
    static const Template t("EnemyBullet", BuildEnemyBullet);
    return t;
}

}  // namespace fc
