#pragma once
// Demo scene: turns its object about the world's up axis.
//
// Designer fields:
//   degreesPerSecond  turning speed (default 45; negative turns the other way)

#include "engine/core/Component.h"

namespace fc {

class DemoSpinner : public Component {
public:
    float degreesPerSecond = 45.0f;

protected:
    void OnUpdate() override;
};

}  // namespace fc
