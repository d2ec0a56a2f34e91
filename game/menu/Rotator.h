#pragma once
// Spins its object steadily: every frame it turns by `rotate` times the
// frame time, about the object's own x, y and z axes.
//
// Fields set in the scene: rotate (degrees per second about x, y, z).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class Rotator : public Component {
  public:
    Vec3 rotate{0.0f};

  protected:
    void OnUpdate() override;
};

}  // namespace fc
