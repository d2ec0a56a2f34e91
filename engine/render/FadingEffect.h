#pragma once
// A short-lived effect object (a muzzle flash, a tracer, a hit spark, a
// fireball or a puff of smoke): over its life it fades the Billboard,
// LineRenderer and PointLight on its own object to nothing, grows the
// billboard, drifts upwards, and then removes its object. Game time, so a
// paused game holds it.
//
// Designer fields:
//   life        seconds from its first frame to its removal (default 0.1) [Limit: > 0;
//               anything else removes the object on its first frame]
//   startScale  billboard size at the start, times the billboard's own size (default 1) [Limit: >=
//   0] endScale    the same at the end of its life (default 1) [Limit: >= 0] fadePower   opacity
//   and light follow (1 - age / life) ^ fadePower (default 1) [Limit: > 0] rise        upward drift
//   in metres per second (default 0)

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class FadingEffect : public Component {
  public:
    float life = 0.1f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float fadePower = 1.0f;
    float rise = 0.0f;

    // Seconds since the first frame.
    float Age() const { return age_; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Apply(float t);

    float age_ = 0.0f;
    bool removed_ = false;
    float baseSize_ = 0.0f;
    float baseBillboardAlpha_ = 1.0f;
    float baseLineAlpha_ = 1.0f;
    float baseIntensity_ = 0.0f;
};

}  // namespace fc
