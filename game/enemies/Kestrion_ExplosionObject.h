#pragma once
// A debris burst, once on start: one of Sounds at the object's position and
// Num copies of PieceTemplate scattered just around it, each scaled, pushed
// by a random force within +-Force per axis and removed after LifeTimeObject.
//
// Designer fields:
//   Force           per-axis limit of the random force on each piece, newtons
//   PieceTemplate   the debris piece (optional: no pieces without it)
//   Num             number of pieces, 0 [Limit: >= 0]
//   Scale           uniform scale of each piece, 20
//   Sounds          clips, one of which plays at the burst (optional), at full
//                   level within 20 m
//   LifeTimeObject  seconds each piece lives, 2
//   RandomScale     pick an integer scale in [1, Scale - 1] per piece

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace fc {

class Kestrion_ExplosionObject : public Component {
public:
    Vec3 Force{0.0f};
    TemplateRef PieceTemplate = nullptr;
    int Num = 0;
    int Scale = 20;
    std::vector<AudioClipRef> Sounds;
    float LifeTimeObject = 2.0f;
    bool RandomScale = false;

protected:
    void OnStart() override;

private:
    void PlaySound();
    void SpawnPiece();
};

}  // namespace fc
