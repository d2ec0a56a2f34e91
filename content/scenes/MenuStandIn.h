#pragma once
// A stand-in for the main menu scene: a title and one PLAY button that
// starts the current mission, so home from a mission never leaves the
// player on an empty screen.
// TODO(menu): replaced by the main menu and its screens.

namespace fc {

class World;

void BuildMenuStandIn(World& world);

}  // namespace fc
