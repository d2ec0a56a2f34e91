#pragma once
// The engine services every game world runs with: physics, navigation,
// audio, input and the local ad service. The app adds the window, renderer
// and interface on top when it has a display; tests and headless runs use
// these alone.

#include "engine/audio/AudioSettings.h"

namespace fc {

class World;

struct GameSystemsOptions {
    AudioOutput audio = AudioOutput::Silent;
};

void AddGameSystems(World& world, const GameSystemsOptions& options = {});

}  // namespace fc
