#pragma once
// The kit's camera control on the camera rig: places the camera every frame
// in late update, in first person at the player's head or in third person
// behind and above the shoulder, looking along the player's facing tilted
// by the look pitch.
//
// Third person: pivot = player position + up * shoulderHeight; the camera
// sits at pivot + right * offset.x + up * offset.y - view direction *
// zoomDistance. First person: at the head bone plus eyeOffset (in the
// player's frame).
//
// AddLook hands a look change over; the walker takes the yaw change to turn
// the player.
//
// With a SmoothMouseLook on this object (the touch aim), every late update
// the control first syncs with it: it tells the look the camera mode
// (thirdPerson, tpIdleCamRotate), takes its pitch (rotationY + recoilY, so
// recoil tilts the view) and turns the player to the look's yaw. When
// something else turned the player (the cover route, the walker) it re-aims
// the look at the new heading (rotationX and recoilX 0, originalRotation the
// heading) and sets playerMovedTime, so the view snaps there. In first person
// the look turns the camera itself; the control then only places it (and
// turns it at a re-aim). Whoever sets the camera's rotation after this late
// update (a scripted player) keeps it for the frame.
//
// Designer fields:
//   thirdPersonActive  third-person view on (default false)
//   offset             sideways and upward camera offset, metres (0.5, 0.3)
//   zoomDistance       third-person distance behind the pivot, metres, 3 [Limit: >= 0]
//   shoulderHeight     pivot height above the player's origin, metres, 1.55
//   eyeOffset          first-person eye offset from the head bone, metres (0, 0.08, 0.12)
//   minimumPitch, maximumPitch   look pitch limits, degrees (-85, 85); positive looks down
//   playerObj          the player's root object (the rig's parent when left empty)

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class SmoothMouseLook;

class KitCameraControl : public Component {
  public:
    bool thirdPersonActive = false;
    Vec2 offset{0.5f, 0.3f};
    float zoomDistance = 3.0f;
    float shoulderHeight = 1.55f;
    Vec3 eyeOffset{0.0f, 0.08f, 0.12f};
    float minimumPitch = -85.0f;
    float maximumPitch = 85.0f;
    Handle<GameObject> playerObj;
    Handle<GameObject> headBone;   // found through the player's body when empty
    Handle<SmoothMouseLook> look;  // found on this object on start when empty
    float pitch = 0.0f;            // degrees, positive looks down

    // Adds a look change in degrees: yaw turns the player (taken by the walker),
    // pitch tilts the camera within its limits.
    void AddLook(float yawDegrees, float pitchDegrees);
    // The yaw change not yet applied to the player; clears it.
    float TakeYawChange();

    // Syncs with the look (see above); nothing without a look. Also done
    // every late update.
    void SyncLook();
    // Places the camera now (also done every late update).
    void PlaceCamera();
    // The pose PlaceCamera gives for the current fields.
    Vec3 DesiredPosition();
    Quat DesiredRotation() const;
    // The point on the third-person camera's centre line (from where that
    // camera stands for the current fields, along the camera's facing)
    // zoomDistance + `ahead` metres (ahead >= 0) out: on the line the
    // crosshair marks and, looking ahead, `ahead` past the player's body,
    // however far the camera is pulled back.
    Vec3 ThirdPersonPointAhead(float ahead) const;

  protected:
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    GameObject* Player() const;
    // The third-person camera's place behind `player` for the current fields.
    Vec3 ThirdPersonPosition(const Transform& player) const;
    GameObject* Head();
    void ReAim(SmoothMouseLook& l, float heading);
    float pendingYaw_ = 0.0f;
    // The player's heading as the last sync left it and the look's yaw then
    // (degrees); a different heading means someone else turned the player.
    float syncedHeading_ = 0.0f;
    float syncedLookYaw_ = 0.0f;
    bool synced_ = false;
};

}  // namespace fc
