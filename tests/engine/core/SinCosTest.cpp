#include "engine/core/SinCos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace orb {
namespace {

// Distance in representable floats between two values of the same sign (or zero).
std::int64_t floatsApart(float a, float b) {
  std::int32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  if (x < 0) x = INT32_MIN - x;
  if (y < 0) y = INT32_MIN - y;
  return std::llabs(static_cast<std::int64_t>(x) - y);
}

// Compared with the exact values rounded once to float: never more than one float away, and
// almost always exactly that float (the C library's own float sine is off far more often).
void expectNearlyExact(float angle, int& notExact) {
  float s, c;
  sinCos(angle, s, c);
  const float es = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float ec = static_cast<float>(std::cos(static_cast<double>(angle)));
  ASSERT_LE(floatsApart(s, es), 1) << "sin " << angle;
  ASSERT_LE(floatsApart(c, ec), 1) << "cos " << angle;
  notExact += (s != es) + (c != ec);
}

TEST(SinCos, MatchesTheExactValuesOverTheSamplersAngles) {
  // The sampler's angles: u * pi * 2 for u = k / (2^24 - 1), every 13th k.
  int notExact = 0, tried = 0;
  for (std::uint32_t k = 0; k <= 0xFFFFFFu; k += 13) {
    expectNearlyExact(static_cast<float>(k) / 16777215.0f * kPi * 2.0f, notExact);
    tried += 2;
  }
  EXPECT_LT(notExact, tried / 10000) << notExact << " of " << tried;
}

TEST(SinCos, QuadrantEdgesNegativeAndLargerAngles) {
  int notExact = 0;
  const float halfPi = kPi / 2;
  for (float a :
       {0.0f, -0.0f, 1e-30f, halfPi, kPi, 3 * halfPi, 2 * kPi, std::nextafter(halfPi, 0.f),
        std::nextafter(kPi, 4.f), -halfPi, -kPi, -2.5f, -1000.25f, 355.0f, 4096.5f, 123456.7f})
    expectNearlyExact(a, notExact);
  float s, c;
  sinCos(0.0f, s, c);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(c, 1.0f);
  sinCos(kPi, s, c);
  EXPECT_EQ(c, -1.0f);
  EXPECT_LT(s, 0.0f) << "the float pi lies just past pi";
}

}  // namespace
}  // namespace orb
