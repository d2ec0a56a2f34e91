#pragma once
// The demo shown in the window while the game's own scenes are being
// written: lit and shadowed primitives, a tracer and a flash, the frame
// time, a button that flashes the lamp and a slider for the spin speed.
// Built into the active scene of `world`, which needs a UiSystem for the
// interface part.

namespace fc {

class World;

void BuildDemoScene(World& world);

}  // namespace fc
