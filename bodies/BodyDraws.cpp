/*
 * Turns draws from the shared random generator into snapped scales, ten-degree rotations and ring
 * positions. Swapping, adding or dropping a draw shifts the results of those after it.
 */
#include "bodies/BodyDraws.h"

#include <cmath>

#include "engine/core/Rng.h"

namespace orb {

float BodyDraws::snapScale(float r) {
  // A draw below 0.1 floors to zero steps and so to scale 0.
  const float steps = std::floor(r / 0.1f);
  return steps * 0.1f;
}

Vector3 BodyDraws::scaleRule(float lo, float hi) {
  const float r = Random::range(lo, hi);
  return Vector3(1.0f) * snapScale(r);
}

Quaternion BodyDraws::tenDegreeTurn() {
  // Separate statements fix the draw order; C++ leaves the evaluation order of function arguments
  // open.
  const int x = Random::range(0, 36);
  const int y = Random::range(0, 36);
  const int z = Random::range(0, 36);
  return euler(10.0f * static_cast<float>(x), 10.0f * static_cast<float>(y),
               10.0f * static_cast<float>(z));
}

BodyDraws::RingPlacement BodyDraws::ringPlacement(float minDst, float maxDst) {
  RingPlacement p;
  p.distance = Random::range(minDst, maxDst);
  const float phi = Random::range(0.0f, kTwoPi);
  // Cosine and sine in double, rounded to float, as the platform's float maths does.
  const float c = static_cast<float>(std::cos(static_cast<double>(phi)));
  const float s = static_cast<float>(std::sin(static_cast<double>(phi)));
  p.position = Vector3(p.distance * c, 0.0f, p.distance * s);
  p.rotation = tenDegreeTurn();
  return p;
}

}  // namespace orb
