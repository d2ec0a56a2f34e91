#include "engine/window/InputReplay.h"

#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/window/EventDispatcher.h"
#include "engine/window/InputRecording.h"

namespace fc {

long PlayInputRecording(World& world, InputState& input, const InputRecording& recording,
                        const std::function<void(double)>& beforeFrame) {
    // One dispatcher for the whole run: pointer deltas and pads carry over
    // from pass to pass as they do live.
    EventDispatcher dispatcher(input);
    long frames = 0;
    for (const RecordedPass& pass : recording.passes) {
        for (uint32_t i = 0; i < pass.repeat; ++i) {
            input.BeginFrame();
            for (const PlatformEvent& e : pass.events) dispatcher.Dispatch(e);
            if (!pass.framed) continue;
            if (beforeFrame) beforeFrame(world.GetTime().unscaledTime);
            world.Frame(pass.seconds);
            ++frames;
        }
    }
    return frames;
}

}  // namespace fc
