#pragma once
// Demo scene: a flash of the point light on its object (and of an optional
// glow billboard) that fades out, started by Pulse().
//
// Designer fields:
//   peakIntensity   intensity right after Pulse (default 4) [Limit: >= 0]
//   fadePerSecond   intensity lost per second (default 3) [Limit: > 0]
//   glow            billboard shown while the light is bright (default none)

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class Billboard;

class DemoLightPulse : public Component {
public:
    float peakIntensity = 4.0f;
    float fadePerSecond = 3.0f;
    Handle<Billboard> glow;

    void Pulse();

protected:
    void OnUpdate() override;
};

}  // namespace fc
