#pragma once
// The ears of the scene, usually on the camera: positional sounds are heard
// from its position and orientation. With several enabled listeners the
// first enabled one is used; with none, sounds are heard from the world
// origin looking along +Z.

#include "engine/core/Component.h"

namespace fc {

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fc
