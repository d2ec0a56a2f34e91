// Queries only look: a world stepped with ray casts and sphere overlaps made
// between its components' updates ends bit for bit where the same world ends
// without them, and a query still sees what was added earlier in the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/LayerMask.h"

namespace fc::test {
namespace {

enum class Hook { PhysicsStep, Update, LateUpdate };

// Casts rays down and across the play area and overlaps spheres in it, in
// each hook, when `looking`: a component that only looks.
class Looker : public Component {
public:
    bool looking = false;
    int hits = 0;  // hits seen, so a run can show it looked at something

    void OnPhysicsStep() override { Look(); }
    void OnUpdate() override { Look(); }
    void OnLateUpdate() override { Look(); }

private:
    void Look() {
        if (!looking) return;
        PhysicsWorld& physics = *PhysicsWorld::Of(GetWorld());
        std::vector<RaycastHit> all;
        std::vector<Collider*> found;
        for (int i = -4; i <= 4; ++i) {
            const float x = 0.5f * static_cast<float>(i);
            if (physics.Raycast(Vec3(x, 6.0f, 0.1f), -kUp, 20.0f)) ++hits;
            hits += static_cast<int>(
                physics.RaycastAll(Vec3(-6.0f, 0.3f * static_cast<float>(i + 5), 0.0f), kRight,
                                   12.0f, kAllLayers, all, true));
            hits += static_cast<int>(
                physics.OverlapSphere(Vec3(x, 0.5f, 0.0f), 0.6f, kAllLayers, found, true));
        }
    }
};

// Runs the scene's script in each hook of each frame.
class Director : public Component {
public:
    std::function<void(Hook)> act;

    void OnPhysicsStep() override { act(Hook::PhysicsStep); }
    void OnUpdate() override { act(Hook::Update); }
    void OnLateUpdate() override { act(Hook::LateUpdate); }
};

// One world with its lookers: one looks before the director's changes in each
// hook, one after.
class Stage {
public:
    explicit Stage(bool look) {
        world.AddSystem<PhysicsWorld>();
        before_ = &world.CreateObject("LookerBefore").AddComponent<Looker>();
        director_ = &world.CreateObject("Director").AddComponent<Director>();
        after_ = &world.CreateObject("LookerAfter").AddComponent<Looker>();
        before_->looking = look;
        after_->looking = look;
        director_->act = [this](Hook hook) { script(*this, hook); };
    }

    void Run(int frames) {
        for (frame = 0; frame < frames; ++frame) driver_.StepFrames(1, kStep);
    }
    int Hits() const { return before_->hits + after_->hits; }

    GameObject& Ground() {
        GameObject& g = world.CreateObject("Ground");
        g.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        g.AddComponent<BoxCollider>().size = Vec3(40.0f, 1.0f, 40.0f);
        return g;
    }
    RigidBody& Crate(const std::string& name, Vec3 at, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>().size = Vec3(0.6f);
        return Track(o.AddComponent<RigidBody>());
    }
    RigidBody& Track(RigidBody& body) {
        bodies.push_back(Handle<RigidBody>(body));
        return body;
    }
    // A five-capsule body chain under `root`, tied with cone-twist joints
    // and pushed as a shot pushes a falling soldier.
    void Ragdoll(GameObject& root) {
        struct Bone {
            const char* name;
            Vec3 at;
            float radius;
            float height;
            int parent;  // index of the bone it hangs from, -1: none
        };
        const Bone bones[] = {{"Pelvis", {0.0f, 1.0f, 0.0f}, 0.17f, 0.4f, -1},
                              {"Chest", {0.0f, 1.38f, 0.0f}, 0.2f, 0.5f, 0},
                              {"Head", {0.0f, 1.74f, 0.0f}, 0.13f, 0.26f, 1},
                              {"LegL", {-0.1f, 0.5f, 0.0f}, 0.08f, 0.9f, 0},
                              {"LegR", {0.1f, 0.5f, 0.0f}, 0.08f, 0.9f, 0}};
        std::vector<RigidBody*> made;
        for (const Bone& b : bones) {
            GameObject& o = world.CreateObject(b.name, &root.transform);
            o.transform.SetLocalPosition(b.at);
            CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
            capsule.radius = b.radius;
            capsule.height = b.height;
            RigidBody& body = Track(o.AddComponent<RigidBody>());
            body.mass = 8.0f;
            body.drag = 0.1f;
            body.angularDrag = 0.5f;
            made.push_back(&body);
            if (b.parent < 0) continue;
            ConeTwistJoint& joint = o.AddComponent<ConeTwistJoint>();
            joint.connectedBody = Handle<RigidBody>(*made[static_cast<size_t>(b.parent)]);
            joint.anchor = Vec3(0.0f, -0.2f, 0.0f);
            joint.axis = kUp;
        }
        for (RigidBody* body : made) body->AddForce(Vec3(60.0f, 40.0f, 25.0f), ForceMode::Force);
    }
    // A stand-in for a soldier: some static hit boxes on child objects.
    GameObject& Soldier(Vec3 at) {
        GameObject& root = world.CreateObject("Soldier");
        root.transform.SetPosition(at);
        for (const char* part : {"HeadPart", "BodyPart", "LegsPart", "ArmPart"}) {
            GameObject& o = world.CreateObject(part, &root.transform);
            o.AddComponent<BoxCollider>().size = Vec3(0.3f);
        }
        return root;
    }

    World world;
    int frame = 0;
    std::function<void(Stage&, Hook)> script = [](Stage&, Hook) {};
    std::vector<Handle<RigidBody>> bodies;  // every body the scene made, in order

private:
    HeadlessDriver driver_{world};
    Looker* before_ = nullptr;
    Director* director_ = nullptr;
    Looker* after_ = nullptr;
};

struct Scene {
    const char* name;
    int frames;
    std::function<void(Stage&)> setup;
    std::function<void(Stage&, Hook)> script;
};

// Soldiers die into ragdolls while their hit boxes are destroyed at the end
// of the frame, which reorders the physics records between the looks and the step.
void RagdollsReplaceDyingSoldiers(Stage& s, Hook hook) {
    if (hook != Hook::Update || (s.frame != 5 && s.frame != 40)) return;
    GameObject* soldier = s.world.FindObject(s.frame == 5 ? "Soldier" : "Soldier2");
    ASSERT_NE(soldier, nullptr);
    GameObject& root = s.world.CreateObject("Ragdoll");
    root.transform.SetPosition(soldier->transform.Position());
    root.transform.SetEulerAnglesWorld(Vec3(0.0f, 30.0f * static_cast<float>(s.frame), 0.0f));
    s.Ragdoll(root);
    s.world.Destroy(*soldier);
}

// A kinematic pusher joins touching a crate and moves again later in its
// first frame, then keeps pushing.
void KinematicMoverJoinsAndPushes(Stage& s, Hook hook) {
    if (s.frame == 3 && hook == Hook::Update) {
        RigidBody& mover = s.Crate("Mover", Vec3(-0.64f, 0.3f, 0.0f));
        mover.isKinematic = true;
    }
    GameObject* mover = s.world.FindObject("Mover");
    if (mover == nullptr || hook != Hook::LateUpdate) return;
    mover->transform.SetPosition(mover->transform.Position() + Vec3(0.04f, 0.0f, 0.0f));
}

// A crate is made inside the pile and placed over it later in the same
// frame, when another crate joins too.
void CrateAddedThenMoved(Stage& s, Hook hook) {
    if (s.frame == 8 && hook == Hook::PhysicsStep) s.Crate("Early", Vec3(0.2f, 3.0f, 0.0f));
    if (s.frame != 10) return;
    if (hook == Hook::Update) s.Crate("Crate", Vec3(0.0f, 1.2f, 0.0f));
    if (hook != Hook::LateUpdate) return;
    s.world.FindObject("Crate")->transform.SetPosition(Vec3(0.3f, 2.9f, 0.1f));
    s.Crate("Late", Vec3(-0.4f, 3.6f, 0.0f));
}

// A crate joins; later in the frame a crate of the pile, older than it, is
// given a second collider, which puts that one back into the simulation.
void OlderBodyChangedAfterANewOne(Stage& s, Hook hook) {
    if (s.frame != 10) return;
    if (hook == Hook::Update) s.Crate("Crate", Vec3(0.6f, 2.6f, 0.0f));
    if (hook != Hook::LateUpdate) return;
    SphereCollider& knob = s.world.FindObject("Pile2")->AddComponent<SphereCollider>();
    knob.radius = 0.2f;
    knob.center = Vec3(0.3f, 0.3f, 0.0f);
}

// A resting crate loses its body (its box stays, fixed) as a crate is
// dropped; later in the frame another is dropped and one of the pile is
// destroyed at the end of the frame.
void BodyRemovedThisFrame(Stage& s, Hook hook) {
    if (s.frame != 30) return;
    if (hook == Hook::Update) {
        s.world.FindObject("Pile1")->GetComponent<RigidBody>()->SetEnabled(false);
        s.Crate("Dropped", Vec3(0.1f, 3.0f, 0.0f));
    }
    if (hook != Hook::LateUpdate) return;
    s.Crate("Dropped2", Vec3(0.3f, 3.5f, 0.2f));
    s.world.Destroy(*s.world.FindObject("Pile0"));
}

void Pile(Stage& s) {
    s.Ground();
    for (int i = 0; i < 4; ++i) {
        s.Crate("Pile" + std::to_string(i),
                Vec3(0.05f * static_cast<float>(i), 0.3f + 0.62f * static_cast<float>(i), 0.0f));
    }
}

const Scene kScenes[] = {
    {"ragdolls replace dying soldiers", 150,
     [](Stage& s) {
         s.Ground();
         s.Soldier(Vec3(0.0f, 0.0f, 0.0f)).name = "Soldier";
         s.Crate("Crate", Vec3(1.5f, 0.3f, 0.0f));
         s.Soldier(Vec3(-1.0f, 0.0f, 0.5f)).name = "Soldier2";
         s.Crate("Crate2", Vec3(-2.0f, 0.3f, 0.0f));
     },
     RagdollsReplaceDyingSoldiers},
    {"kinematic mover joins and pushes", 60, Pile, KinematicMoverJoinsAndPushes},
    {"crate added, then moved in the same frame", 80, Pile, CrateAddedThenMoved},
    {"older body changed after a new one joined", 80, Pile, OlderBodyChangedAfterANewOne},
    {"body removed this frame", 80, Pile, BodyRemovedThisFrame},
};

struct Pose {
    std::string name;
    std::vector<float> values;  // position, rotation, velocity, angular velocity
};

std::vector<Pose> RunScene(const Scene& scene, bool look, int* hits) {
    Stage stage(look);
    scene.setup(stage);
    stage.script = scene.script;
    stage.Run(scene.frames);
    *hits = stage.Hits();
    std::vector<Pose> out;
    for (const Handle<RigidBody>& h : stage.bodies) {
        const RigidBody* body = h.Get();
        if (body == nullptr) continue;
        const Transform& t = body->GetTransform();
        const Vec3 p = t.Position();
        const Quat q = t.Rotation();
        const Vec3 v = body->Velocity();
        const Vec3 w = body->AngularVelocity();
        out.push_back({body->GetObject().name,
                       {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z}});
    }
    return out;
}

TEST(QueryDeterminismTest, QueriesBetweenUpdatesLeaveTheSimulationBitForBitAlone) {
    Log::SetEcho(false);
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        int hitsLooking = 0;
        int hitsBlind = 0;
        const std::vector<Pose> looked = RunScene(scene, true, &hitsLooking);
        const std::vector<Pose> blind = RunScene(scene, false, &hitsBlind);
        EXPECT_GT(hitsLooking, 0) << "the lookers saw nothing";
        EXPECT_EQ(hitsBlind, 0);
        ASSERT_EQ(looked.size(), blind.size());
        ASSERT_FALSE(looked.empty());
        for (size_t i = 0; i < looked.size(); ++i) {
            ASSERT_EQ(looked[i].name, blind[i].name);
            float worst = 0.0f;
            bool same = true;
            for (size_t k = 0; k < looked[i].values.size(); ++k) {
                const float a = looked[i].values[k];
                const float b = blind[i].values[k];
                same = same && std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
                worst = std::max(worst, std::fabs(a - b));
            }
            EXPECT_TRUE(same) << looked[i].name << " ends elsewhere when queries look: by up to "
                              << worst;
        }
    }
}

// A change made to a settled world within a frame, and the object a ray down
// at x = 0 must then hit first.
class QueryThisFrameTest;

struct ThisFrame {
    const char* name;
    void (*change)(QueryThisFrameTest& fixture);
    const char* seen;
};

void PrintTo(const ThisFrame& c, std::ostream* os) {
    *os << c.name;
}

class QueryThisFrameTest : public PhysicsFixture, public ::testing::WithParamInterface<ThisFrame> {
public:
    using PhysicsFixture::Box;
    using PhysicsFixture::world;
};

// Looking sees the change before the step, puts nothing into the
// simulation, and the step then builds what the query saw.
TEST_P(QueryThisFrameTest, QuerySeesTheChangeWithoutBuildingIt) {
    Ground();
    Box("Settled", Vec3(3.0f, 0.5f, 0.0f)).GetComponent<RigidBody>()->isKinematic = true;
    Box("Roof", Vec3(0.0f, 1.0f, 0.0f)).GetComponent<RigidBody>()->isKinematic = true;
    Step(2);
    GetParam().change(*this);
    const size_t simulated = physics.LiveCounts().simulated;
    const uint64_t reAdds = physics.Counts().reAdds;
    const Vec3 from(0.0f, 10.0f, 0.0f);
    auto hit = physics.Raycast(from, -kUp, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, GetParam().seen);
    std::vector<RaycastHit> all;
    ASSERT_GT(physics.RaycastAll(from, -kUp, 20.0f, kAllLayers, all), 0u);
    EXPECT_EQ(all.front().gameObject->name, GetParam().seen);
    EXPECT_NEAR(all.front().distance, hit->distance, 1e-3f);
    std::vector<Collider*> found;
    physics.OverlapSphere(hit->point, 0.05f, kAllLayers, found);
    EXPECT_NE(std::find(found.begin(), found.end(), hit->collider.Get()), found.end());
    EXPECT_EQ(physics.LiveCounts().simulated, simulated) << "a query changed the simulation";
    EXPECT_EQ(physics.Counts().reAdds, reAdds) << "a query changed the simulation";
    Step(1);
    auto after = physics.Raycast(from, -kUp, 20.0f);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->gameObject->name, GetParam().seen) << "after the step";
    EXPECT_NEAR(after->distance, hit->distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QueryThisFrameTest,
    ::testing::Values(
        ThisFrame{"StaticBoxMade",
                  [](QueryThisFrameTest& fixture) {
                      fixture.Box("Fresh", Vec3(0.0f, 2.0f, 0.0f), false);
                  },
                  "Fresh"},
        ThisFrame{"BodyMadeElsewhereThenPlaced",
                  [](QueryThisFrameTest& fixture) {
                      fixture.Box("Fresh", Vec3(6.0f, 1.0f, 0.0f))
                          .transform.SetPosition(Vec3(0.0f, 2.0f, 0.0f));
                  },
                  "Fresh"},
        ThisFrame{"ColliderAddedToASettledBody",
                  [](QueryThisFrameTest& fixture) {
                      SphereCollider& arm =
                          fixture.world.FindObject("Settled")->AddComponent<SphereCollider>();
                      arm.center = Vec3(-3.0f, 1.5f, 0.0f);
                      arm.radius = 0.3f;
                  },
                  "Settled"},
        ThisFrame{"ColliderRemoved",
                  [](QueryThisFrameTest& fixture) {
                      fixture.world.FindObject("Roof")->GetComponent<Collider>()->SetEnabled(false);
                  },
                  "Ground"},
        ThisFrame{"BodyRemovedItsBoxStaysFixed",
                  [](QueryThisFrameTest& fixture) {
                      fixture.world.FindObject("Roof")->GetComponent<RigidBody>()->SetEnabled(
                          false);
                  },
                  "Roof"},
        ThisFrame{"ScaledLevelMeshMade",
                  [](QueryThisFrameTest& fixture) {
                      GameObject& level = fixture.world.CreateObject("Level");
                      level.transform.SetPosition(Vec3(0.0f, 2.0f, 0.0f));
                      level.transform.SetLocalScale(Vec3(2.0f));
                      level.AddComponent<MeshCollider>().SetMesh({{-1.0f, 0.0f, -1.0f},
                                                                  {1.0f, 0.0f, -1.0f},
                                                                  {1.0f, 0.0f, 1.0f},
                                                                  {-1.0f, 0.0f, 1.0f}},
                                                                 {0, 2, 1, 0, 3, 2});
                  },
                  "Level"}),
    [](const ::testing::TestParamInfo<ThisFrame>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace fc::test
