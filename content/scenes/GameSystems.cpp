#include "content/scenes/GameSystems.h"

#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"

namespace fc {

void AddGameSystems(World& world, const GameSystemsOptions& options) {
    // Input first: its end-of-frame clear must come after everyone read it,
    // and systems step in the order they were added.
    if (world.GetSystem<InputSystem>() == nullptr) world.AddSystem<InputSystem>();
    if (world.GetSystem<PhysicsWorld>() == nullptr) world.AddSystem<PhysicsWorld>();
    if (world.GetSystem<NavigationSystem>() == nullptr) world.AddSystem<NavigationSystem>(world);
    if (world.GetSystem<AudioSystem>() == nullptr) {
        AudioSettings audio;
        audio.output = options.audio;
        world.AddSystem<AudioSystem>(world, audio);
    }
    AdService::Of(world);
}

}  // namespace fc
