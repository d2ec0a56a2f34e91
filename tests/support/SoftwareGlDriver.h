#pragma once
// Keeps the software OpenGL driver and the EGL libraries loaded for the rest
// of the test program.
// The driver is unloaded when the last context goes, and the leak checker
// then reports the memory its static data held as lost; loading it once
// more, never to be unloaded, keeps that memory reachable. Call it before
// the program's first OpenGL window opens.

#include <dlfcn.h>

namespace fc::test {

// True when a software driver was found (and is now pinned); false where
// there is none, so nothing can be unloaded behind the leak checker's back.
inline bool PinSoftwareGlDriver() {
    static const bool pinned = [] {
        // The EGL front ends are loaded and unloaded by SDL with the window.
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0"}) {
            (void)dlopen(lib, RTLD_NOW | RTLD_NODELETE);
        }
        const char* paths[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/dri/swrast_dri.so"};
        for (const char* p : paths) {
            if (dlopen(p, RTLD_NOW | RTLD_NODELETE) != nullptr) return true;
        }
        return false;
    }();
    return pinned;
}

}  // namespace fc::test
