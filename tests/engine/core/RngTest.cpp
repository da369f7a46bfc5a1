/*
 * Draws many numbers from fixed seeds, so a failure repeats on every run, and checks their bounds,
 * repeatability and spread. Integer ranges leave out their second end, while float ranges include
 * both.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Rng.h"

namespace orb {
namespace {

TEST(Rng, IntegerDrawsNeverReachTheUpperEnd) {
  Rng rng(11);
  const std::pair<int, int> ranges[] = {{0, 3}, {-2, 2}, {5, 6}, {-100000, 100000}};
  for (auto [a, b] : ranges) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      const int v = rng.range(a, b);
      ASSERT_GE(v, a);
      ASSERT_LT(v, b);
      seen.insert(v);
    }
    // Narrow ranges must produce each of their values: -2 to 2 gives four, 5 to 6 just the 5.
    if (b - a <= 8) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(b - a));
    }
  }
  // An empty range returns its end instead of dividing by a width of zero.
  EXPECT_EQ(rng.range(4, 4), 4);
  EXPECT_EQ(rng.range(-7, -7), -7);
  for (int i = 0; i < 1000; ++i) {
    const int v = rng.range(5, 2);  // reversed ends: (2, 5]
    ASSERT_GT(v, 2);
    ASSERT_LE(v, 5);
  }
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, too large for a signed 32-bit difference.
    const int v = rng.range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(Rng, FloatDrawsIncludeBothEnds) {
  EXPECT_EQ(Rng::unitFromBits(0), 0.0f);
  EXPECT_EQ(Rng::unitFromBits(0xFFFFFFFFu), 1.0f);
  // The largest input whose top 24 bits are not all ones.
  EXPECT_LT(Rng::unitFromBits(0xFFFFFEFFu), 1.0f);
  Rng rng(5);
  for (int i = 0; i < 10000; ++i) {
    const float v = rng.range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    const float u = rng.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(rng.range(3.0f, 3.0f), 3.0f);
}

TEST(Rng, SameSeedSameSequenceOtherSeedOtherSequence) {
  Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.nextU32();
    ASSERT_EQ(x, b.nextU32());
    // Two seeds may agree on a single draw, so one difference among the hundred is enough.
    differs |= x != c.nextU32();
  }
  EXPECT_TRUE(differs);
  Random::seed(9);
  const int first = Random::range(0, 1000000);
  Random::seed(9);
  EXPECT_EQ(Random::range(0, 1000000), first);
}

TEST(Rng, DrawsAreUniformEnough) {
  Rng rng(123);
  int buckets[10] = {};
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i)
    ++buckets[rng.range(0, 10)];
  for (int n : buckets)
    EXPECT_NEAR(n, kDraws / 10, kDraws / 100);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i)
    sum += rng.value();
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace orb
