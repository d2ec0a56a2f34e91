#pragma once
// A world with physics and a silent audio system, plus enemy soldiers made
// of three body-part colliders (head, body, legs) on the enemy body-part
// layer, each with its damage receiver. The soldiers are of the kind that
// never acts, so only hits change them.

#include <string>

#include "../mission/MissionFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"

namespace fc::test {

class DamageFixture : public MissionFixture {
protected:
    static constexpr int kBodyLayer = 10;
    static constexpr float kHeadHeight = 1.7f;
    static constexpr float kLegsHeight = 0.5f;

    DamageFixture() { physics = &world.AddSystem<PhysicsWorld>(); }

    struct Soldier {
        Handle<Kestrion_AIController> ai;
        Handle<GameObject> head, body, legs;
        bool Dead() const { return !ai || ai->life.isDead; }
        float Health() const { return ai ? ai->life.currentHealth : 0.0f; }
    };

    // A soldier standing at `at` (feet) with health 100; parts hold their
    // receivers on `layer`.
    Soldier AddSoldier(const std::string& name, Vec3 at, int layer = kBodyLayer) {
        GameObject& root = world.CreateObject(name);
        root.transform.SetPosition(at);
        Kestrion_AIController& ai = root.AddComponent<Kestrion_AIController>();
        ai.enemyType = Kestrion_AIController::Type::SkyDiver;
        Soldier s;
        s.ai = ai;
        s.head = AddPart(root, "Head", {0, kHeadHeight, 0}, BodyParts::Head, layer, true);
        s.body = AddPart(root, "Body", {0, 1.2f, 0}, BodyParts::Body, layer, false);
        s.legs = AddPart(root, "Legs", {0, kLegsHeight, 0}, BodyParts::Legs, layer, false);
        return s;
    }

    GameObject& AddPart(GameObject& root, const char* name, Vec3 local, BodyParts part, int layer,
                        bool sphere) {
        GameObject& o = world.CreateObject(name, &root.transform);
        o.transform.SetLocalPosition(local);
        o.SetLayer(layer);
        if (sphere) {
            o.AddComponent<SphereCollider>().radius = 0.15f;
        } else {
            o.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.3f};
        }
        o.AddComponent<Kestrion_DamageManager>().bodyPart = part;
        return o;
    }

    // A static wall (no body) of `size` centred at `at`.
    GameObject& AddWall(Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject("Wall");
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    void Step(int frames) { driver.StepFrames(frames, kFrame); }
    void Run(double seconds) { driver.RunSeconds(seconds, kFrame); }

    PhysicsWorld* physics = nullptr;
};

}  // namespace fc::test
