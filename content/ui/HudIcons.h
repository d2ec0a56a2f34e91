#pragma once
// The gameplay HUD's pictures, made on first use and shared afterwards (they
// never change), painted from shapes whenever they are uploaded: they keep
// no pixels on the CPU (see Image::paint). White icons on clear ground for the
// buttons, the round button face, the crosshair, and one silhouette per
// weapon slot. Icons are 128 x 128 pixels; weapon silhouettes 256 x 128.

#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace fc {

enum class HudIcon {
    ButtonFace,  // dark disc with a light rim, behind every round button
    Fire,
    Zoom,
    Reload,
    Grenade,
    NextWeapon,
    PrevWeapon,
    CameraMode,
    Cover,
    NextCover,
    LeanLeft,
    LeanRight,
    Pause,
    Health,
    Kills,
    Crosshair,
    Count,
};

std::shared_ptr<const Image> HudIconImage(HudIcon icon);

// Entry n is the silhouette of weapon slot n (WeaponType); slots without a
// weapon of their own (none, knife, bow, katana, shield, flash light) are empty.
const std::vector<std::shared_ptr<const Image>>& WeaponIconImages();

}  // namespace fc
