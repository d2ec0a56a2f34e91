#pragma once
// An enemy soldier built by hand rather than from the game's template, for
// tests of what a hit does to it: a root holding the soldier controller of the
// kind that never acts (so only hits change it; full health 100) and three
// body-part colliders, each with its damage receiver, on one layer. Heights
// are above the feet: the head a sphere of radius 0.15 m at 1.7 m, the body a
// 0.4 x 0.4 x 0.3 m box at 1.2 m and the legs the same box at 0.5 m.

#include <string>

#include "content/templates/EnemySoldierTuning.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"

namespace fc::test {

struct HandBuiltSoldier {
    static constexpr float kFullHealth = 100.0f;
    static constexpr float kHeadHeight = 1.7f;
    static constexpr float kBodyHeight = 1.2f;
    static constexpr float kLegsHeight = 0.5f;

    Handle<Kestrion_AIController> ai;
    Handle<GameObject> head, body, legs;

    // Dead, or its object already gone.
    bool Dead() const { return !ai || ai->life.isDead; }
    // Remaining health; 0 once the object is gone.
    float Health() const { return ai ? ai->life.currentHealth : 0.0f; }
    // Health lost from full: all of it once dead or gone.
    float Loss() const { return Dead() ? kFullHealth : kFullHealth - Health(); }
    // The collider object of `part` (null for None or once gone).
    GameObject* Part(BodyParts part) const {
        switch (part) {
            case BodyParts::Head:
                return head.Get();
            case BodyParts::Body:
                return body.Get();
            case BodyParts::Legs:
                return legs.Get();
            case BodyParts::None:
                break;
        }
        return nullptr;
    }
};

enum class PartShape { Sphere, Box };

// A body-part collider named `name` under `parent` at `local`, on `layer`,
// with its receiver for `part`: a sphere of radius 0.15 m or a
// 0.4 x 0.4 x 0.3 m box.
inline GameObject& AddHandBuiltBodyPart(World& world, GameObject& parent, const char* name,
                                        Vec3 local, BodyParts part, int layer, PartShape shape) {
    GameObject& o = world.CreateObject(name, &parent.transform);
    o.transform.SetLocalPosition(local);
    o.SetLayer(layer);
    if (shape == PartShape::Sphere) {
        o.AddComponent<SphereCollider>().radius = 0.15f;
    } else {
        o.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.3f};
    }
    o.AddComponent<Kestrion_DamageManager>().bodyPart = part;
    return o;
}

// A soldier named `name` standing with its feet at `feet`, its parts on `layer`.
inline HandBuiltSoldier AddHandBuiltSoldier(World& world, const std::string& name, Vec3 feet,
                                            int layer = kEnemyBodyPartLayer) {
    GameObject& root = world.CreateObject(name);
    root.transform.SetPosition(feet);
    Kestrion_AIController& ai = root.AddComponent<Kestrion_AIController>();
    ai.enemyType = Kestrion_AIController::Type::SkyDiver;
    HandBuiltSoldier s;
    s.ai = ai;
    s.head = AddHandBuiltBodyPart(world, root, "Head", {0, HandBuiltSoldier::kHeadHeight, 0},
                                  BodyParts::Head, layer, PartShape::Sphere);
    s.body = AddHandBuiltBodyPart(world, root, "Body", {0, HandBuiltSoldier::kBodyHeight, 0},
                                  BodyParts::Body, layer, PartShape::Box);
    s.legs = AddHandBuiltBodyPart(world, root, "Legs", {0, HandBuiltSoldier::kLegsHeight, 0},
                                  BodyParts::Legs, layer, PartShape::Box);
    return s;
}

}  // namespace fc::test
