#pragma once
// The six planes of a view volume, taken from a view-projection matrix, for culling.
#include "engine/core/Math.h"

namespace orb {

class Frustum {
 public:
  Frustum() = default;
  // GL clip conventions (x, y, z in -w..w).
  static Frustum fromMatrix(const Matrix4& viewProjection);

  // False only when the sphere lies wholly outside one plane (so some spheres near the corners
  // pass although they are outside: culling stays conservative).
  bool intersectsSphere(const Vector3& center, float radius) const;
  bool contains(const Vector3& point) const { return intersectsSphere(point, 0.0f); }

 private:
  Vector4 planes_[6]{};  // normal (xyz, unit length) and distance; inside where dot >= 0
};

}  // namespace orb
