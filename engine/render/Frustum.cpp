#include "engine/render/Frustum.h"

#include <cmath>

namespace fc {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix; each plane is the last row plus or minus another.
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::IntersectsBox(Vec3 boxMin, Vec3 boxMax) const {
    for (const Vec4& p : planes_) {
        // The box corner farthest along the plane's inward normal.
        Vec3 far(p.x >= 0.0f ? boxMax.x : boxMin.x, p.y >= 0.0f ? boxMax.y : boxMin.y,
                 p.z >= 0.0f ? boxMax.z : boxMin.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

void Frustum::TransformBox(const Mat4& model, Vec3 localMin, Vec3 localMax, Vec3& outMin,
                           Vec3& outMax) {
    Vec3 centre = (localMin + localMax) * 0.5f;
    Vec3 half = (localMax - localMin) * 0.5f;
    Vec3 worldCentre = Vec3(model * Vec4(centre, 1.0f));
    Vec3 worldHalf(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        for (int col = 0; col < 3; ++col) worldHalf[axis] += std::abs(model[col][axis]) * half[col];
    }
    outMin = worldCentre - worldHalf;
    outMax = worldCentre + worldHalf;
}

}  // namespace fc
