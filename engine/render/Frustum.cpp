/*
 * Builds six inward-facing planes from sums and differences of matrix rows, then rejects a sphere
 * once its centre lies more than a radius behind one of them.
 */
#include "engine/render/Frustum.h"

namespace orb {

Frustum Frustum::fromMatrix(const Matrix4& m) {
  // Rows of the matrix (GLM stores columns): plane = row3 +- row k.
  const auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vector3(planes[i]));
    // Scaling w along with the normal turns plane dot products into true distances; a zero-length
    // normal is left undivided.
    f.planes_[i] = len > 0.0f ? planes[i] / len : planes[i];
  }
  return f;
}

bool Frustum::intersectsSphere(const Vector3& c, float radius) const {
  for (const Vector4& p : planes_) {
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  }
  return true;
}

}  // namespace orb
