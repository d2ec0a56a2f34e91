/*
 * Keeps a tree of poses in which local values are the source and world values a lazily filled
 * cache. Setters store a local value and mark the subtree dirty; a world read goes through
 * LocalToWorld, which first brings the parent chain up to date and then its own matrix and
 * rotation. World setters convert into the parent's space and end in the local setters, so there
 * is one path for invalidation.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fc {

// The rule behind the early return is that everything below a dirty transform is dirty too. It
// holds because LocalToWorld cleans the ancestors before it cleans a child.
void Transform::MarkDirty() {
    // A clean transform has clean ancestors only if nothing above changed, so a
    // subtree that is already dirty needs no second walk.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Applied right to left: scale, rotation, translation. With scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_ != nullptr) {
            world_ = parent_->LocalToWorld() * local;
            // Rotation is carried along as its own quaternion because the matrix also contains
            // scale. Normalizing keeps rounding errors from growing down a deep chain.
            worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    // Called only to refresh worldRotation_; the matrix is not needed.
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetPosition(Vec3 p) {
    if (parent_ == nullptr) {
        SetLocalPosition(p);
    } else {
        // Under an unrotated parent at (10,0,0) with scale 2, the world position (14,0,0) becomes
        // the local position (2,0,0).
        SetLocalPosition(parent_->InverseTransformPoint(p));
    }
}

void Transform::SetRotation(Quat q) {
    if (parent_ == nullptr) {
        SetLocalRotation(q);
    } else {
        // World rotation is parent times local, so the parent's inverse has to stand on the left.
        SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
    }
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as its own child; SetParent relies on this to
    // refuse an object as its own parent.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle would make the upward walks in IsChildOf and Root endless.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("SetParent refused: '" + parent->Owner().name + "' is '" + owner_.name +
                   "' or lies beneath it");
        return;
    }
    // Read before detaching, while the old parent still contributes to the pose.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    DetachFromParent();
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    dirty_ = false;  // force MarkDirty to walk the subtree
    MarkDirty();
    // Only position and rotation are restored. The local scale stays, so the world size changes
    // under a parent of different scale.
    if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
    owner_.OnParentChanged();
}

}  // namespace fc
