#include "engine/core/Math.h"

#include <bit>
#include <cmath>

namespace orb {

Quaternion angleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion eulerToQuaternion(const Vector3& d) {
  const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

void TurnMemo::remember(Kind kind, const unsigned (&key)[4]) {
  kind_ = kind;
  for (int i = 0; i < 4; ++i)
    key_[i] = key[i];
}

float wrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // fmod of a tiny negative value can round up to exactly 360.
  return w >= 360.0f ? 0.0f : w;
}

Vector3 quaternionToEuler(const Quaternion& q) {
  // For R = Ry(y) Rx(x) Rz(z): m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&m](int row, int col) { return m[col][row]; };  // GLM is column-major
  const float s = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(s), y, z;
  if (std::abs(s) < 0.9999999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {wrapDegrees(x * kRad2Deg), wrapDegrees(y * kRad2Deg), wrapDegrees(z * kRad2Deg)};
}

}  // namespace orb
