#pragma once
// The eye the scene is drawn from: looks along its object's +Z with +Y up
// and +X to the right of the picture. The enabled camera with the highest
// depth is drawn (the earliest enabled one on a tie).
//
// Designer fields:
//   fieldOfView      vertical, degrees (default 60) [Limit: 1..179]
//   nearClip         metres (default 0.1) [Limit: > 0]
//   farClip          metres (default 1000) [Limit: > nearClip]
//   clearMode        SolidColor or SkyGradient (default SkyGradient)
//   clearColor       linear RGB for SolidColor (default dark grey)
//   skyTopColor      colour straight up (default blue)
//   skyHorizonColor  colour at and below the horizon (default pale blue)
//   fogEnabled       linear fog on lit surfaces by depth along the view (default false)
//   fogColor, fogStart, fogEnd   colour; view depth in metres where fog begins and is total (30, 150)
//   depth            priority among cameras (default 0)

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

enum class ClearMode : uint8_t { SolidColor, SkyGradient };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    ClearMode clearMode = ClearMode::SkyGradient;
    Vec3 clearColor{0.12f, 0.12f, 0.14f};
    Vec3 skyTopColor{0.22f, 0.42f, 0.82f};
    Vec3 skyHorizonColor{0.72f, 0.80f, 0.90f};
    bool fogEnabled = false;
    Vec3 fogColor{0.72f, 0.80f, 0.90f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
    int depth = 0;

    // World to camera space (+X right, +Y up, +Z forward; scale ignored).
    Mat4 ViewMatrix() const;
    // Camera space to clip space for a picture of width / height `aspect`.
    Mat4 ProjectionMatrix(float aspect) const;
    // Window pixel (origin top left) of a world point; z is its distance along
    // the view axis (negative: behind the camera).
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 windowSize) const;
    // The ray through a window pixel: origin on the camera, unit direction.
    void ScreenPointToRay(Vec2 pixel, Vec2 windowSize, Vec3& origin, Vec3& direction) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
