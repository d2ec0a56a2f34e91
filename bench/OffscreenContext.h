#pragma once
// An offscreen window with its OpenGL renderer for the drawing benchmarks,
// or the case skipped with the reason when the driver gives none.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"
#include "engine/window/Window.h"

namespace fc::bench {

struct OffscreenContext {
    std::unique_ptr<Window> window;  // closed last: the renderer holds its context's objects
    std::unique_ptr<GlRenderer> renderer;

    // False (and the case skipped) when no context or renderer could be made.
    bool Open(benchmark::State& state) {
        WindowOptions options;
        options.mode = VideoMode::Offscreen;
        options.vsync = false;
        std::string error;
        window = Window::Open(options, error);
        if (!window) {
            state.SkipWithError(
                ("no OpenGL context through the offscreen driver: " + error).c_str());
            return false;
        }
        renderer = GlRenderer::Create(error);
        if (!renderer) {
            state.SkipWithError(("renderer not created: " + error).c_str());
            return false;
        }
        return true;
    }
};

}  // namespace fc::bench
