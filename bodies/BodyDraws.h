#pragma once
// The random draws the bodies share, each in the order the bodies rely on (a seeded run must
// rebuild the same field):
//   scale rule     r = float draw in [lo, hi]; s = floor(r / 0.1) * 0.1 in single precision, so
//                  the largest multiple of 0.1 not above r (1.3 gives 1.2: 1.3f / 0.1f < 13);
//   ring layout    d = float draw in [minDst, maxDst], phi = float draw in [0, 2 pi] radians,
//                  position (d cos phi, 0, d sin phi); then three integer draws a, b, c in
//                  [0, 36) for the Euler angles (10a, 10b, 10c).
#include "engine/core/Math.h"

namespace orb {

class BodyDraws {
 public:
  static constexpr float kTwoPi = 6.2831855f;

  // floor(r / 0.1) * 0.1, in float arithmetic throughout.
  static float snapScale(float r);
  // Draws r in [lo, hi] and gives (s, s, s).
  static Vector3 scaleRule(float lo, float hi);

  struct RingPlacement {
    float distance = 0.0f;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static RingPlacement ringPlacement(float minDst, float maxDst);

  // (10 k1, 10 k2, 10 k3) with k1, k2, k3 drawn in [0, 36) in the order x, y, z.
  static Quaternion tenDegreeTurn();
};

}  // namespace orb
