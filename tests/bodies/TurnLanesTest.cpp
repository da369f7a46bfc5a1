#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bodies/TurnLanes.h"
#include "engine/core/Rng.h"

namespace orb::test {
namespace {

// Bit for bit, two NaNs counting as equal (their signs may differ).
bool sameBits(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A float from anywhere in the range the bodies meet and beyond: random sign, exponent and bits,
// now and then an exact zero of either sign or a small whole number.
float anyFloat(Rng& rng) {
  switch (rng.range(0, 8)) {
    case 0:
      return rng.range(0, 2) ? 0.0f : -0.0f;
    case 1:
      return static_cast<float>(rng.range(-3, 4));
    default:
      return std::ldexp(rng.range(-1.0f, 1.0f), rng.range(-30, 30));
  }
}

TEST(TurnLanes, ProductsAndTurnsAreGlmsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  Rng rng(99);
  for (int i = 0; i < 20000; ++i) {
    Quaternion p(anyFloat(rng), anyFloat(rng), anyFloat(rng), anyFloat(rng));
    Quaternion q(anyFloat(rng), anyFloat(rng), anyFloat(rng), anyFloat(rng));
    Vector3 v(anyFloat(rng), anyFloat(rng), anyFloat(rng));
    if (i % 500 == 0) {  // and the edges: an infinity in each
      p.y = inf;
      v.z = -inf;
    }
    const Quaternion want = p * q, got = lanesProduct(p, q);
    for (int k = 0; k < 4; ++k)
      ASSERT_TRUE(sameBits(got[k], want[k])) << "product " << i << " lane " << k;
    const Vector3 turned = q * v, lanes = lanesRotate(q, v);
    for (int k = 0; k < 3; ++k)
      ASSERT_TRUE(sameBits(lanes[k], turned[k])) << "turn " << i << " lane " << k;
  }
}

}  // namespace
}  // namespace orb::test
