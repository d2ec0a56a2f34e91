#pragma once
// The pictures of the menu and of the result and pause screens: white icons
// on clear ground (tinted by the images that show them), 128 x 128 pixels,
// made once per process on first use and shared read-only, painted from
// shapes whenever uploaded: they keep no pixels on the CPU (Image::paint).

#include <memory>

#include "engine/render/DrawList2D.h"

namespace fc {

struct ScreenIcons {
    std::shared_ptr<const Image> star;
    std::shared_ptr<const Image> coin;  // gold
    std::shared_ptr<const Image> note;  // cash
    std::shared_ptr<const Image> restart;
    std::shared_ptr<const Image> home;
    std::shared_ptr<const Image> play;
    std::shared_ptr<const Image> next;
    std::shared_ptr<const Image> back;     // an arrow to the left
    std::shared_ptr<const Image> gear;     // settings
    std::shared_ptr<const Image> video;    // a film camera: the rewarded video
    std::shared_ptr<const Image> grid;     // four tiles: more games
    std::shared_ptr<const Image> lock;     // privacy policy
    std::shared_ptr<const Image> power;    // quit
    std::shared_ptr<const Image> cart;     // the store
    std::shared_ptr<const Image> target;   // the missions
    std::shared_ptr<const Image> speaker;  // sound effects
    std::shared_ptr<const Image> music;    // a note
    std::shared_ptr<const Image> cross;    // close
    std::shared_ptr<const Image> check;    // yes
};

const ScreenIcons& ScreenIconImages();

}  // namespace fc
