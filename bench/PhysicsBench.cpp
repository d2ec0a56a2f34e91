// Physics costs: one step of 100 bodies and 10 ragdolls of 11 bodies on a
// 20,000-triangle level (ground and buildings), and 1,000 closest-hit ray casts against it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// 50 steps make one second of simulated time.
constexpr float kStep = 0.02f;
// The level: a 100 x 100 m ground of 2 m cells (5,000 triangles) and 50 block
// buildings of 300 triangles each (faces of 5 x 5 quads): 20,000 triangles,
// most of them in the buildings, as in a mission environment.
constexpr int kGroundCells = 50;
constexpr float kLevelSize = 100.0f;  // [m]
constexpr int kFaceQuads = 5;

// Gentle waves that stay within 0.3 m above or below zero; the buildings' sunken base and the drop
// heights of the bodies rely on this range.
float Height(float x, float z) { return 0.3f * std::sin(x * 0.21f) * std::cos(z * 0.17f); }

// Takes the corners in order around the quad and splits it along a-c. Vertices are not shared
// between quads, so a block of 150 quads has 600 vertices and 900 indices.
void AddQuad(std::vector<fc::Vec3>& v, std::vector<int32_t>& idx, fc::Vec3 a, fc::Vec3 b, fc::Vec3 c, fc::Vec3 d) {
    const auto base = static_cast<int32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddBlock(std::vector<fc::Vec3>& v, std::vector<int32_t>& idx, fc::Vec3 lo, fc::Vec3 hi) {
    // Each face split into kFaceQuads x kFaceQuads quads.
    for (int axis = 0; axis < 3; ++axis) {
        // u and w are the two axes that span the face: for axis 0 (x) they are y and z, for axis 1
        // they are z and x.
        const int u = (axis + 1) % 3;
        const int w = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < kFaceQuads; ++i) {
                for (int j = 0; j < kFaceQuads; ++j) {
                    auto corner = [&](int di, int dj) {
                        fc::Vec3 p;
                        p[axis] = side ? hi[axis] : lo[axis];
                        // Interpolates between lo and hi by cell number. For a building's y from
                        // -0.5 to 3.5, i = 2 with di = 1 gives -0.5 + 4 * 3 / 5 = 1.9. The next
                        // cell computes the same value for its near edge, so the quads meet
                        // without gaps.
                        p[u] = lo[u] + (hi[u] - lo[u]) * static_cast<float>(i + di) / kFaceQuads;
                        p[w] = lo[w] + (hi[w] - lo[w]) * static_cast<float>(j + dj) / kFaceQuads;
                        return p;
                    };
                    AddQuad(v, idx, corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
                }
            }
        }
    }
}

void BuildLevel(fc::World& world) {
    std::vector<fc::Vec3> vertices;
    std::vector<int32_t> indices;
    const float cell = kLevelSize / kGroundCells;
    // Runs to kGroundCells inclusive, as 50 cells need 51 vertices a side; the coordinates go from
    // -50 to 50 m.
    for (int z = 0; z <= kGroundCells; ++z) {
        for (int x = 0; x <= kGroundCells; ++x) {
            float px = x * cell - kLevelSize / 2;
            float pz = z * cell - kLevelSize / 2;
            vertices.emplace_back(px, Height(px, pz), pz);
        }
    }
    for (int z = 0; z < kGroundCells; ++z) {
        for (int x = 0; x < kGroundCells; ++x) {
            // Vertices lie row by row, 51 to a row. Cell x = 2, z = 1 has a = 53, b = 54, and in
            // the next row c = 104, d = 105. Its two triangles share the diagonal b-c.
            int32_t a = z * (kGroundCells + 1) + x;
            int32_t b = a + 1;
            int32_t c = a + kGroundCells + 1;
            int32_t d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    fc::GameObject& level = world.CreateObject("Level");
    world.CreateObject("Ground", &level.transform)
        .AddComponent<fc::MeshCollider>()
        .SetMesh(std::move(vertices), std::move(indices));
    // Buildings on a 10 x 5 grid, between the rows of bodies: each its own
    // static mesh, as a level is built of separate pieces.
    for (int i = 0; i < 50; ++i) {
        // The base at -0.5 m is below the lowest ground (-0.3 m), so no gap opens under a wall.
        // The 4 x 4 m blocks stand in rows at z = -36, -20, -4, 12 and 28, which leaves 12 m
        // between rows; the body lines in Scene are placed to fit.
        fc::Vec3 at(-40.5f + 9.0f * static_cast<float>(i % 10), -0.5f, -36.0f + 16.0f * static_cast<float>(i / 10));
        std::vector<fc::Vec3> bv;
        std::vector<int32_t> bi;
        AddBlock(bv, bi, at - fc::Vec3(2.0f, 0.0f, 2.0f), at + fc::Vec3(2.0f, 4.0f, 2.0f));
        world.CreateObject("Building", &level.transform)
            .AddComponent<fc::MeshCollider>()
            .SetMesh(std::move(bv), std::move(bi));
    }
}

struct Bone {
    fc::GameObject* object;
    fc::RigidBody* body;
};

// Every bone hangs directly under the root, not under its neighbour in the skeleton, so only the
// joints hold the figure together. The size goes into the collider and the transform stays
// unscaled.
Bone AddBone(fc::World& world, fc::GameObject& root, const char* name, fc::Vec3 local, fc::Vec3 size,
             float mass) {
    fc::GameObject& o = world.CreateObject(name, &root.transform);
    o.transform.SetLocalPosition(local);
    o.AddComponent<fc::BoxCollider>().size = size;
    auto& body = o.AddComponent<fc::RigidBody>();
    body.mass = mass;
    return {&o, &body};
}

// Puts the joint on the child and connects it to the parent's body. The world point is turned into
// the child's local space: the left elbow at root-local x = -0.53 becomes 0.16 in the forearm
// centred at -0.69. The bones must already be in place when this runs. The joint is returned so
// that the caller can set limits on it.
template <class J>
J& Tie(Bone child, Bone parent, fc::Vec3 worldPoint, fc::Vec3 axis) {
    auto& j = child.object->AddComponent<J>();
    j.connectedBody = fc::Handle<fc::RigidBody>(parent.body);
    j.anchor = child.object->transform.InverseTransformPoint(worldPoint);
    j.axis = axis;
    return j;
}

void BuildRagdoll(fc::World& world, fc::Vec3 at, std::vector<fc::RigidBody*>& bodies) {
    using fc::Vec3;
    fc::GameObject& root = world.CreateObject("Ragdoll");
    root.transform.SetPosition(at);
    root.transform.SetEulerAnglesWorld(Vec3(80.0f, 0.0f, 0.0f));  // falls face down
    // Lets the joint points below be written in the same root-local coordinates as the bones; it
    // uses the root's pose, which therefore has to be set first.
    auto p = [&](Vec3 local) { return root.transform.TransformPoint(local); };
    Bone pelvis = AddBone(world, root, "Pelvis", Vec3(0, 0, 0), Vec3(0.35f, 0.2f, 0.2f), 10);
    Bone chest = AddBone(world, root, "Chest", Vec3(0, 0.35f, 0), Vec3(0.4f, 0.45f, 0.22f), 15);
    Bone head = AddBone(world, root, "Head", Vec3(0, 0.75f, 0), Vec3(0.22f), 5);
    Bone armL = AddBone(world, root, "UpperArmL", Vec3(-0.37f, 0.5f, 0), Vec3(0.3f, 0.1f, 0.1f), 2);
    Bone armR = AddBone(world, root, "UpperArmR", Vec3(0.37f, 0.5f, 0), Vec3(0.3f, 0.1f, 0.1f), 2);
    Bone foreL = AddBone(world, root, "ForeArmL", Vec3(-0.69f, 0.5f, 0), Vec3(0.3f, 0.09f, 0.09f), 1.5f);
    Bone foreR = AddBone(world, root, "ForeArmR", Vec3(0.69f, 0.5f, 0), Vec3(0.3f, 0.09f, 0.09f), 1.5f);
    Bone thighL = AddBone(world, root, "ThighL", Vec3(-0.1f, -0.32f, 0), Vec3(0.14f, 0.42f, 0.14f), 5);
    Bone thighR = AddBone(world, root, "ThighR", Vec3(0.1f, -0.32f, 0), Vec3(0.14f, 0.42f, 0.14f), 5);
    Bone shinL = AddBone(world, root, "ShinL", Vec3(-0.1f, -0.77f, 0), Vec3(0.12f, 0.42f, 0.12f), 3);
    Bone shinR = AddBone(world, root, "ShinR", Vec3(0.1f, -0.77f, 0), Vec3(0.12f, 0.42f, 0.12f), 3);
    // Ten joints tie the eleven bones into a tree rooted at the pelvis. The points sit at or
    // between the ends of the boxes: the upper arm ends at x = -0.52, the forearm starts at -0.54,
    // and the elbow is at -0.53.
    Tie<fc::ConeTwistJoint>(chest, pelvis, p(Vec3(0, 0.1f, 0)), fc::kUp);
    Tie<fc::ConeTwistJoint>(head, chest, p(Vec3(0, 0.6f, 0)), fc::kUp);
    Tie<fc::ConeTwistJoint>(armL, chest, p(Vec3(-0.22f, 0.5f, 0)), -fc::kRight).swingLimit1 = 70;
    Tie<fc::ConeTwistJoint>(armR, chest, p(Vec3(0.22f, 0.5f, 0)), fc::kRight).swingLimit1 = 70;
    // The elbows share one axis but are mirror images, so the left is limited on the negative side
    // and the right on the positive. The knees below turn the same way and both use the lower
    // limit.
    Tie<fc::HingeJoint>(foreL, armL, p(Vec3(-0.53f, 0.5f, 0)), fc::kUp).lowerLimit = -90;
    Tie<fc::HingeJoint>(foreR, armR, p(Vec3(0.53f, 0.5f, 0)), fc::kUp).upperLimit = 90;
    Tie<fc::ConeTwistJoint>(thighL, pelvis, p(Vec3(-0.1f, -0.1f, 0)), -fc::kUp);
    Tie<fc::ConeTwistJoint>(thighR, pelvis, p(Vec3(0.1f, -0.1f, 0)), -fc::kUp);
    Tie<fc::HingeJoint>(shinL, thighL, p(Vec3(-0.1f, -0.55f, 0)), fc::kRight).lowerLimit = -90;
    Tie<fc::HingeJoint>(shinR, thighR, p(Vec3(0.1f, -0.55f, 0)), fc::kRight).lowerLimit = -90;
    for (Bone b : {pelvis, chest, head, armL, armR, foreL, foreR, thighL, thighR, shinL, shinR}) {
        bodies.push_back(b.body);
    }
}

void AddBody(fc::World& world, int i, fc::Vec3 at, std::vector<fc::RigidBody*>& bodies) {
    fc::GameObject& o = world.CreateObject("Body" + std::to_string(i));
    o.transform.SetPosition(at);
    // Angles derived from the index give varied poses that are the same on every run.
    o.transform.SetEulerAnglesWorld(fc::Vec3(i * 17.0f, i * 29.0f, 0.0f));
    // Of 100 bodies, 34 become boxes, 33 spheres and 33 capsules.
    switch (i % 3) {
        case 0: o.AddComponent<fc::BoxCollider>().size = fc::Vec3(0.6f, 0.4f, 0.8f); break;
        case 1: o.AddComponent<fc::SphereCollider>().radius = 0.3f; break;
        default: o.AddComponent<fc::CapsuleCollider>().height = 1.2f; break;
    }
    bodies.push_back(&o.AddComponent<fc::RigidBody>());
}

// The level, 100 bodies on a 10 x 10 grid and 10 ragdolls, landed and settled.
struct Scene {
    // Declared first because physics is initialised from it, and destroyed last, after the list of
    // raw pointers to its bodies.
    fc::World world;
    fc::PhysicsWorld& physics = world.AddSystem<fc::PhysicsWorld>();
    std::vector<fc::RigidBody*> bodies;

    Scene() {
        fc::Log::SetEcho(false);
        BuildLevel(world);
        // Bodies in the streets between the buildings, ragdolls in the last street.
        // (two lines of 10 in each of the 5 streets, 12 m wide, at z = -28, -12, 4, 20, 36).
        for (int i = 0; i < 100; ++i) {
            const int line = i / 10;
            const float z = -28.0f + 16.0f * static_cast<float>(line / 2) + ((line % 2) ? 3.0f : -3.0f);
            AddBody(world, i, fc::Vec3(-45.0f + 10.0f * static_cast<float>(i % 10), 1.0f, z), bodies);
        }
        for (int r = 0; r < 10; ++r) {
            BuildRagdoll(world, fc::Vec3(-45.0f + 10.0f * static_cast<float>(r), 1.5f, 44.0f), bodies);
        }
    }
    // Runs 2 s of simulation. It is kept out of the constructor because the landing benchmark
    // needs the scene still in the air.
    void Settle() { fc::HeadlessDriver(world).StepFrames(100, kStep); }
    void WakeAll() {
        for (fc::RigidBody* b : bodies) b->WakeUp();
    }
};

// Every body awake and in contact with the level: the cost before anything sleeps.
void Step100Bodies10Ragdolls(benchmark::State& state) {
    Scene scene;
    scene.Settle();
    uint64_t steps = 0;
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        // Repeated before each step, since resting bodies would otherwise fall asleep and the
        // later steps would cost less. The waking itself is part of the measured time.
        scene.WakeAll();
        scene.world.Frame(kStep);
        ++steps;
    }
    // 210: the 100 single bodies and 10 ragdolls of 11.
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["allocs"] =
        static_cast<double>(fc::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(Step100Bodies10Ragdolls)->Name("Physics/Step100Bodies10Ragdolls")->Unit(benchmark::kMicrosecond);

// The game's kinds of ray, in equal shares: 50 m shots at chest height with a
// little pitch (weapons and soldiers), steep 50 m shots at the ground from a
// rooftop height, and short downward probes (bullets, landings, aircraft).
void MakeRays(std::vector<fc::Vec3>& origins, std::vector<fc::Vec3>& directions, std::vector<float>& lengths) {
    uint32_t seed = 12345u;
    auto next = [&]() {
        // Unsigned arithmetic wraps, which the generator relies on. The shift keeps the upper 24
        // bits, a count a float holds exactly, so the result is at least 0 and stays below 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1000; ++i) {
        // Within 45 m of the centre on both axes, inside the ground's 50 m edge.
        const fc::Vec3 at((next() - 0.5f) * 90.0f, 0.0f, (next() - 0.5f) * 90.0f);
        const float yaw = next() * 360.0f;
        switch (i % 3) {
            case 0: {
                const float pitch = (next() - 0.5f) * 10.0f;
                origins.push_back(at + fc::Vec3(0.0f, 1.4f, 0.0f));
                directions.push_back(fc::EulerRotation(fc::Vec3(pitch, yaw, 0.0f)) * fc::kForward);
                lengths.push_back(50.0f);
                break;
            }
            case 1: {
                // From 10 to 60 degrees, starting above the 3.5 m roofs. Even at 10 degrees a ray
                // from 6 m needs only about 35 m to come down to height 0, within its 50 m length.
                const float pitch = 10.0f + next() * 50.0f;
                origins.push_back(at + fc::Vec3(0.0f, 6.0f, 0.0f));
                directions.push_back(fc::EulerRotation(fc::Vec3(pitch, yaw, 0.0f)) * fc::kForward);
                lengths.push_back(50.0f);
                break;
            }
            default:
                origins.push_back(at + fc::Vec3(0.0f, 0.2f + next() * 3.0f, 0.0f));
                directions.push_back(-fc::kUp);
                // Starts lie 0.2 to 3.2 m up and lengths run from 0.5 to 5.5 m, so the set also
                // holds probes that end in mid-air.
                lengths.push_back(0.5f + next() * 5.0f);
                break;
        }
    }
}

// The first 2 s after the drop (bodies falling, landing, tumbling, starting to
// sleep); the time per step is the "perStep" counter.
void Step100Bodies10RagdollsLanding(benchmark::State& state) {
    constexpr int kSteps = 100;
    uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed while the clock is paused; a plain local
        // would be torn down at the end of the loop body, after timing resumes.
        auto scene = std::make_unique<Scene>();
        scene->world.Frame(kStep);  // joins the simulation: not part of the landing
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) scene->world.Frame(kStep);
        steps += kSteps;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // A rate counter divides the steps by the elapsed time, and the inversion turns that into
    // seconds per step: 100 steps in 50 ms show as 0.0005 s.
    state.counters["perStep"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Step100Bodies10RagdollsLanding)->Name("Physics/Step100Bodies10RagdollsLanding")
    ->Unit(benchmark::kMillisecond);

void Raycast1000(benchmark::State& state) {
    Scene scene;
    scene.Settle();
    std::vector<fc::Vec3> origins;
    std::vector<fc::Vec3> directions;
    std::vector<float> lengths;
    MakeRays(origins, directions, lengths);
    int hits = 0;
    for (auto _ : state) {
        // Reset each round, so the counter reports the hits of one set of 1,000 rays, however many
        // rounds run. The scene is not stepped here, so every round casts the same rays into the
        // same state.
        hits = 0;
        for (size_t i = 0; i < origins.size(); ++i) {
            if (scene.physics.Raycast(origins[i], directions[i], lengths[i])) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(Raycast1000)->Name("Physics/Raycast1000")->Unit(benchmark::kMicrosecond);

}  // namespace
