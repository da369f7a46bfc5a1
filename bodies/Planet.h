#pragma once
// One live planet of a solar system.
#include <bit>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

// A planet's turns of one frame about its system's vertical: the orbit, and the spin after the
// orbit. Worked out again only when an angle or the axis changes (matched bit for bit), so they
// are always exactly what angleAxis and the product give.
class PlanetTurns {
 public:
  void update(float orbitDegrees, float spinDegrees, const Vector3& axis) {
    const unsigned key[5] = {std::bit_cast<unsigned>(orbitDegrees),
                             std::bit_cast<unsigned>(spinDegrees), std::bit_cast<unsigned>(axis.x),
                             std::bit_cast<unsigned>(axis.y), std::bit_cast<unsigned>(axis.z)};
    if (valid_ && key[0] == key_[0] && key[1] == key_[1] && key[2] == key_[2] &&
        key[3] == key_[3] && key[4] == key_[4])
      return;
    recompute(key, orbitDegrees, spinDegrees, axis);
  }
  const Quaternion& orbit() const { return orbit_; }
  const Quaternion& spinAfterOrbit() const { return spinAfterOrbit_; }

 private:
  void recompute(const unsigned (&key)[5], float orbitDegrees, float spinDegrees,
                 const Vector3& axis);
  bool valid_ = false;
  unsigned key_[5] = {};
  Quaternion orbit_{1.0f, 0.0f, 0.0f, 0.0f};
  Quaternion spinAfterOrbit_{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Planet {
  Ref<GameObject> planet;     // the planet's root: complete model (child 0), fragments (child 1)
  float trasVelocity = 0.0f;  // orbital speed, degrees per second of scaled time, signed
  float rotVelocity = 0.0f;   // spin, degrees per frame, signed
  PlanetTurns turns;          // this frame's, mostly the last frame's
};

}  // namespace orb
