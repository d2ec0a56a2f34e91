#pragma once
// How the game window is opened.
//
//   width, height  window size in screen units (default 1280 x 720, landscape) [Limit: >= 64]
//   title          window title
//   vsync          wait for the display's refresh when presenting (default true)
//   fullscreen     start in desktop fullscreen (default false); F11 or Alt+Enter toggles
//   mode           Display: a real window; Offscreen: an OpenGL context through EGL
//                  with no display server (tests, benchmarks, CI)
//   openGlEs       ask for OpenGL ES 3.0 instead of OpenGL 3.3 core (default false;
//                  phone builds always use ES)

#include <cstdint>
#include <string>

namespace fc {

enum class VideoMode : uint8_t { Display, Offscreen };

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Forward Cover";
    bool vsync = true;
    bool fullscreen = false;
    VideoMode mode = VideoMode::Display;
    bool openGlEs = false;
};

}  // namespace fc
