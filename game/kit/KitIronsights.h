#pragma once
// Aiming down the sights, on the camera rig: while the player's zoomHold is
// set (and the held weapon is not reloading) the camera's field of view
// narrows by the weapon's sightsZoom and the look sensitivity factor drops
// to 1 / sightsZoom; otherwise both return to normal. A SmoothMouseLook on
// this object gets sensitivityAmt = sensitivity * that factor every frame.
//
// Designer fields:
//   camera           the rig's camera (found on this object when empty)
//   baseFieldOfView  degrees; taken from the camera on start
//   zoomSpeed        field-of-view blend rate per second, 12 [Limit: > 0]
//   source           plays sightsUpSound / sightsDownSound at the effects level

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class AudioSource;
class Camera;
class KitPlayer;
class KitWeapon;
class SmoothMouseLook;

class KitIronsights : public Component {
public:
    Handle<Camera> camera;
    float baseFieldOfView = 60.0f;
    float zoomSpeed = 12.0f;
    Handle<AudioSource> source;
    AudioClipRef sightsUpSound, sightsDownSound;

    bool IsAiming() const { return aiming_; }
    // Multiplier of the look sensitivity: 1 / sightsZoom down the sights, else 1.
    float SensitivityFactor() const { return aiming_ ? 1.0f / zoom_ : 1.0f; }
    // The field of view the camera is moving toward.
    float TargetFieldOfView() const { return baseFieldOfView / zoom_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    KitWeapon* HeldWeapon() const;
    bool WantsSights() const;
    void PlaySound(const AudioClipRef& clip);

    Handle<KitPlayer> player_;
    Handle<SmoothMouseLook> look_;
    bool aiming_ = false;
    float zoom_ = 1.0f;
};

}  // namespace fc
