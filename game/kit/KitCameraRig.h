#pragma once
// The kit's camera rig: the object that carries the player's camera, its
// listener and the camera control. Registers its object as the mission
// controller's main camera on creation.

#include "engine/core/Component.h"

namespace fc {

class KitCameraRig : public Component {
protected:
    void OnCreate() override;
};

}  // namespace fc
