#pragma once
// Plays an InputRecording back into a world: for each pass, a fresh frame
// of input (as the window system's pump starts one), the pass's events
// through an EventDispatcher into `input`, then its frame of the recorded
// length. Nothing here reads a clock.

#include <functional>

namespace fc {

class InputRecording;
class InputState;
class World;

// Runs every pass of `recording`; `beforeFrame`, when given, is called
// before each frame with the frame time handed in so far. [s] Returns the
// frames run. `input` should be what the world's game code and interface read.
long PlayInputRecording(World& world, InputState& input, const InputRecording& recording,
                        const std::function<void(double)>& beforeFrame = {});

}  // namespace fc
