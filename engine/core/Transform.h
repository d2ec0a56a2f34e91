#pragma once
// Position, rotation and scale of a scene object within its parent.
// Positions are in metres, rotations unit quaternions, Euler angles in
// degrees (see Math.h for the axes). World values are derived from the
// parent chain and cached until a local value up the chain changes.
//
// The parent/child links are owned by the engine and always point at live
// transforms: destroying an object destroys its children with it.

#include <vector>

#include "engine/core/Math.h"

namespace fc {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerRotation(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
    void SetEulerAnglesWorld(Vec3 degrees) { SetRotation(EulerRotation(degrees)); }

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    // Turns the object so its forward points at `target` (world position).
    void LookAt(Vec3 target, Vec3 up = kUp);

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    Transform* Parent() const { return parent_; }
    // Re-parents (nullptr makes it a root). With keepWorld the world pose stays;
    // otherwise the local values stay. Refuses a parent that is this object or
    // one of its descendants (error line).
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
};

}  // namespace fc
