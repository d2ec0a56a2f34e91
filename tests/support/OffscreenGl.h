#pragma once
// An offscreen window (EGL, no display server) with the OpenGL renderer
// made in its context, on either of the two APIs the game draws with: the
// desktop's OpenGL 3.3 core or the phones' OpenGL ES 3.0. Mesa's software
// driver offers both through EGL (SDL's offscreen driver), so every test
// machine can draw on each.

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/render/GlRenderer.h"
#include "engine/window/Window.h"
#include "tests/support/SoftwareGlDriver.h"

namespace fc::test {

enum class GlApi { Desktop, Es };

inline const char* GlApiName(GlApi api) {
    return api == GlApi::Es ? "OpenGlEs" : "DesktopOpenGl";
}

inline void PrintTo(GlApi api, std::ostream* out) {
    *out << GlApiName(api);
}

// Mesa answers a request for ES 3.0 with its newest ES (3.2), which takes
// calls and enums a 3.0 phone refuses. Held to 3.0 (the variable is read
// when the first ES context of the process is made, and passed on to child
// processes), it refuses them too. A value set from outside is kept.
inline void LimitMesaToEs30() {
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
}

struct OffscreenGl {
    std::unique_ptr<Window> window;  // closed last: the renderer holds its context's objects
    std::unique_ptr<GlRenderer> renderer;

    // False with `error` filled when the driver gives no context of that API,
    // or the renderer cannot be built in it (then `window` stays open, so the
    // caller can tell a missing driver from a broken renderer).
    bool Open(GlApi api, int width, int height, std::string& error) {
        PinSoftwareGlDriver();
        if (api == GlApi::Es) LimitMesaToEs30();
        WindowOptions options;
        options.openGlEs = api == GlApi::Es;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.mode = VideoMode::Offscreen;
        window = Window::Open(options, error);
        if (!window) return false;
        renderer = GlRenderer::Create(error);
        return renderer != nullptr;
    }
    void Close() {
        renderer.reset();
        window.reset();
    }
};

}  // namespace fc::test
