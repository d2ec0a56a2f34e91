#include "game/enemies/Kestrion_ExplosionObject.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/kit/KitPositionalSound.h"

namespace fc {

void Kestrion_ExplosionObject::OnStart() {
    PlaySound();
    if (PieceTemplate == nullptr) return;
    for (int n = 0; n < Num; ++n) SpawnPiece();
}

void Kestrion_ExplosionObject::PlaySound() {
    if (Sounds.empty()) return;
    int pick = GetWorld().random.Range(0, static_cast<int>(Sounds.size()));
    // Full level within 20 m, falling as 1/distance beyond: blasts land tens
    // of metres from the player and must still be heard there.
    KitPositionalSound::PlayClipAt(Sounds[static_cast<size_t>(pick)], GetTransform().Position(),
                                   1.0f, 1.0f, 1.0f, 20.0f, 300.0f);
}

void Kestrion_ExplosionObject::SpawnPiece() {
    World& world = GetWorld();
    Random& random = world.random;
    // The draws keep their order (i, j, k; scale; force x, y, z) so a seed replays the burst.
    int i = random.Range(-10, 10);
    int j = random.Range(-10, 20);
    int k = random.Range(-10, 10);
    Vec3 offset(static_cast<float>(i) / 10.0f, static_cast<float>(j) / 10.0f, static_cast<float>(k) / 10.0f);
    const Transform& self = GetTransform();
    GameObject& piece = world.Instantiate(*PieceTemplate, self.Position() + offset, self.Rotation());
    world.Destroy(piece, LifeTimeObject);
    int s = Scale;
    if (RandomScale) s = random.Range(1, Scale);
    if (s >= 1) piece.transform.SetLocalScale(Vec3(static_cast<float>(s)));
    RigidBody* body = piece.GetComponent<RigidBody>();
    if (body == nullptr) return;
    float fx = random.Range(-Force.x, Force.x);
    float fy = random.Range(-Force.y, Force.y);
    float fz = random.Range(-Force.z, Force.z);
    body->AddForce(Vec3(fx, fy, fz));
}

}  // namespace fc
