// The kit's per-frame cost: the whole player (body rig and pose, walker,
// camera, sights, inventory) walking while its automatic rifle fires at a
// wall of boxes, with physics, navigation and silent audio running.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/kit/PlayerBuilder.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace {

// Builds a small world by hand, steps it until the player is walking and firing, then times single
// driver steps and reports heap allocations per step. The systems are added before the objects,
// and the rifle is fetched only after two frames have run. Each iteration first restores the clip
// and the player's position, so the frames stay comparable however many the library asks for.
constexpr float kFrame = 1.0f / 60.0f;

void KitPlayerFrame(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    world.MakeCurrent();
    fc::AudioSettings silent;
    silent.output = fc::AudioOutput::Silent;
    world.AddSystem<fc::AudioSystem>(world, silent);
    world.AddSystem<fc::PhysicsWorld>();
    world.AddSystem<fc::NavigationSystem>(world);
    fc::Kestrion_SoundController::ResetForNewRun();
    world.CreateObject("Sound").AddComponent<fc::Kestrion_SoundController>();
    world.BeginBuild(world.Scenes().ActiveScene());
    world.CreateObject("GameController").AddComponent<fc::GameController>();
    world.CreateObject("HUD").AddComponent<fc::UIController>();
    fc::GameObject& player = fc::BuildPlayer(world);
    fc::InputControl& input = player.AddComponent<fc::InputControl>();
    for (int i = 0; i < 20; ++i) {
        fc::GameObject& box = world.CreateObject("Box");
        // Integer division gives the row: box 7 stands at x = 0, z = 31. The twenty boxes fill
        // five columns, x from -2 to 2, and four rows, z from 30 to 33.
        box.transform.SetPosition({static_cast<float>(i % 5) - 2.0f, 1.6f, 30.0f + static_cast<float>(i / 5)});
        box.AddComponent<fc::BoxCollider>();
        // No floor is created here, so gravity would pull the boxes out of the line of fire.
        box.AddComponent<fc::RigidBody>().useGravity = false;
    }
    world.EndBuild();
    fc::HeadlessDriver driver(world);
    driver.StepFrames(2, kFrame);
    player.GetComponent<fc::NavAgent>()->SetEnabled(false);
    fc::KitWeaponInventory* inventory = player.GetComponent<fc::KitPlayer>()->PlayerWeaponsComponent.Get();
    inventory->ChangeWeapon(static_cast<int>(fc::WeaponType::M4));
    // The timed loop refills the clip through this plain pointer, so the weapon must stay alive
    // and in hand until the last iteration.
    fc::KitWeapon* rifle = inventory->CurrentWeapon();
    input.fireHold = true;
    input.forwardHold = true;
    driver.StepFrames(30, kFrame);  // warm up: scratch lists reach their size
    uint64_t frames = 0;
    // Taken after the warm-up, so allocations made while lists grow are left out of the average.
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        rifle->bulletsLeft = rifle->clipSize;  // never reloads
        player.transform.SetPosition(fc::Vec3(0.0f));  // walks the same stretch every frame
        driver.StepFrames(1, kFrame);
        ++frames;
    }
    state.counters["allocs"] =
        static_cast<double>(fc::bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(KitPlayerFrame)->Name("Kit/PlayerFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
