#pragma once
// Vectors, rotations and colours in single precision (GLM), and the game's Euler convention:
// degrees; a rotation given by (x, y, z) turns first about z, then about x, then about y
// (q = qy * qx * qz). Angles read back lie in [0, 360).
#include <bit>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orb {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

Quaternion eulerToQuaternion(const Vector3& degrees);
inline Quaternion euler(float x, float y, float z) {
  return eulerToQuaternion({x, y, z});
}
// Each angle in [0, 360). At the poles (x = +-90) z reads 0 and y carries the whole turn.
Vector3 quaternionToEuler(const Quaternion& q);
Quaternion angleAxis(float degrees, const Vector3& axis);

// A turn asked for again and again with the same angles (a body spinning a fixed amount a frame)
// is worked out once: the last angles asked and their quaternion are kept. Angles are matched bit
// for bit, so the answer is always exactly what eulerToQuaternion / angleAxis give.
class TurnMemo {
 public:
  const Quaternion& euler(const Vector3& degrees) {
    if (!matches(Kind::Euler, degrees.x, degrees.y, degrees.z, 0.0f))
      turn_ = eulerToQuaternion(degrees);
    return turn_;
  }
  const Quaternion& angleAxis(float degrees, const Vector3& axis) {
    if (!matches(Kind::AngleAxis, degrees, axis.x, axis.y, axis.z))
      turn_ = orb::angleAxis(degrees, axis);
    return turn_;
  }

 private:
  enum class Kind : unsigned char { None, Euler, AngleAxis };
  // Asked every frame: the comparison is inline, the new key is stored out of line.
  bool matches(Kind kind, float a, float b, float c, float d) {
    const unsigned key[4] = {std::bit_cast<unsigned>(a), std::bit_cast<unsigned>(b),
                             std::bit_cast<unsigned>(c), std::bit_cast<unsigned>(d)};
    if (kind == kind_ && key[0] == key_[0] && key[1] == key_[1] && key[2] == key_[2] &&
        key[3] == key_[3])
      return true;
    remember(kind, key);
    return false;
  }
  void remember(Kind kind, const unsigned (&key)[4]);
  Kind kind_ = Kind::None;
  unsigned key_[4] = {};
  Quaternion turn_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);

inline const Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace orb
