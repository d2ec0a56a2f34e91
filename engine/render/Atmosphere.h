#pragma once
// The sky and fog of a place: set by an environment scene, it overrides the
// drawing camera's sky gradient and fog while it is enabled (the earliest
// enabled one wins). The camera's clear mode still decides whether a sky is
// drawn at all.
//
// Designer fields:
//   skyTopColor      colour straight up, linear RGB (default clear blue)
//   skyHorizonColor  colour at the horizon, linear RGB (default pale blue)
//   skyGroundColor   colour below the horizon, seen past the edge of the scenery (default sandy
//   grey) sunGlow          colour of the sun's disc and halo in the sky, linear RGB; black for none
//   (default warm white) fogEnabled       linear fog on lit surfaces by view depth (default true)
//   fogColor         linear RGB (default the horizon's)
//   fogStart, fogEnd view depth in metres where fog begins and where it is total (default 40, 220)
// Limits: every colour channel finite and within 0..4; 0 <= fogStart < fogEnd <= 100000.
// Settings outside them are refused as a whole with one log line naming the
// object and field, and the camera's own sky and fog are drawn instead.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class Atmosphere : public Component {
  public:
    static constexpr float kMaxColor = 4.0f;
    static constexpr float kMaxFogDistance = 100000.0f;

    Vec3 skyTopColor{0.24f, 0.46f, 0.84f};
    Vec3 skyHorizonColor{0.74f, 0.82f, 0.92f};
    Vec3 skyGroundColor{0.60f, 0.58f, 0.54f};
    Vec3 sunGlow{1.0f, 0.95f, 0.85f};
    bool fogEnabled = true;
    Vec3 fogColor{0.74f, 0.82f, 0.92f};
    float fogStart = 40.0f;
    float fogEnd = 220.0f;

    // True when every field is within its limits; otherwise false with the
    // first field that is not in `why`.
    bool Validate(std::string& why) const;
    // Validate, cached per set of values: the frame builder asks every frame,
    // and a refusal is logged once for as long as the values stay the same.
    bool Usable() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    mutable std::string checkedKey_;
    mutable bool checkedUsable_ = false;
};

}  // namespace fc
