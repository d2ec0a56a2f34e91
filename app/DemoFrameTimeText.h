#pragma once
// Demo scene: shows the smoothed frame time in the Text on its object,
// refreshed a few times a second so it stays readable.
//
// Designer fields:
//   refreshSeconds  time between refreshes (default 0.25) [Limit: > 0]

#include "engine/core/Component.h"

namespace fc {

class DemoFrameTimeText : public Component {
public:
    float refreshSeconds = 0.25f;

protected:
    void OnUpdate() override;

private:
    double nextRefresh_ = 0.0;
};

}  // namespace fc
