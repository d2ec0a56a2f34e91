#pragma once
// A world with physics, stepped one physics step per frame, and builders for
// the usual test objects.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace fc::test {

constexpr float kStep = 0.02f;  // the world's default physics step; one per test frame

// Records the physics callbacks its object receives.
class ContactRecorder : public Component {
public:
    int collisions = 0;
    int triggerBegins = 0;
    int triggerEnds = 0;
    Collision last;
    std::vector<std::string> others;  // names of the other objects, in order
    std::function<void(ContactRecorder&)> onEvent;  // runs inside each callback

    void OnCollisionBegin(const Collision& c) override {
        ++collisions;
        last = c;
        others.push_back(c.gameObject ? c.gameObject->name : "?");
        if (onEvent) onEvent(*this);
    }
    void OnTriggerBegin(Collider& other) override {
        ++triggerBegins;
        others.push_back(other.GetObject().name);
        if (onEvent) onEvent(*this);
    }
    void OnTriggerEnd(Collider& other) override {
        ++triggerEnds;
        others.push_back("-" + other.GetObject().name);
        if (onEvent) onEvent(*this);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : physics(world.AddSystem<PhysicsWorld>()) { Log::SetEcho(false); }

    void Step(int steps = 1) { driver.StepFrames(steps, kStep); }

    // A static ground box whose top is at y = 0.
    GameObject& Ground(int layer = 0) {
        GameObject& g = world.CreateObject("Ground");
        g.SetLayer(layer);
        g.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        g.AddComponent<BoxCollider>().size = Vec3(50.0f, 1.0f, 50.0f);
        return g;
    }

    GameObject& Box(const std::string& name, Vec3 position, bool body = true, int layer = 0) {
        GameObject& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.transform.SetPosition(position);
        o.AddComponent<BoxCollider>();
        if (body) o.AddComponent<RigidBody>();
        return o;
    }

    GameObject& Ball(const std::string& name, Vec3 position, float radius = 0.25f) {
        GameObject& o = world.CreateObject(name);
        o.transform.SetPosition(position);
        o.AddComponent<SphereCollider>().radius = radius;
        o.AddComponent<RigidBody>();
        return o;
    }

    World world;
    PhysicsWorld& physics;
    HeadlessDriver driver{world};
};

}  // namespace fc::test
