#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SinCos.h"
#include "generation/PoissonDiscSampling.h"

namespace orb {
namespace {

// The sampler written out plainly: every accepted point is checked against every other, no grid.
// With the same seed it must make exactly the same draws and so return exactly the same points.
std::vector<Vector2> plainSampler(float radius, Vector2 size, int samples) {
  std::vector<Vector2> points, spawn{size / 2.0f};
  while (!spawn.empty()) {
    const int index = Random::range(0, static_cast<int>(spawn.size()));
    const Vector2 centre = spawn[index];
    bool accepted = false;
    for (int i = 0; i < samples && !accepted; ++i) {
      const float angle = Random::value() * 3.1415927f * 2;
      float sine, cosine;
      sinCos(angle, sine, cosine);
      const Vector2 candidate = centre + Vector2(sine, cosine) * Random::range(radius, 2 * radius);
      if (candidate.x < 0 || candidate.x >= size.x || candidate.y < 0 || candidate.y >= size.y) {
        continue;
      }
      accepted = std::none_of(points.begin(), points.end(), [&](Vector2 p) {
        const Vector2 d = candidate - p;
        return d.x * d.x + d.y * d.y < radius * radius;
      });
      if (accepted) {
        points.push_back(candidate);
        spawn.push_back(candidate);
      }
    }
    if (!accepted) spawn.erase(spawn.begin() + index);
  }
  return points;
}

struct Region {
  float radius;
  Vector2 size;
  int samples;
};
const Region kRegions[] = {
    {10, {200, 200}, 30}, {3, {50, 30}, 30}, {2, {7, 100}, 30},
    {1.5f, {20, 20}, 1},  {4, {80, 80}, 5},
};

TEST(PoissonDiscSampling, MakesTheSameDrawsAsThePlainAlgorithm) {
  for (const Region& r : kRegions) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      Random::seed(seed);
      const auto expected = plainSampler(r.radius, r.size, r.samples);
      Random::seed(seed);
      const auto points = PoissonDiscSampling::GeneratePoints(r.radius, r.size, r.samples);
      ASSERT_EQ(points, expected) << "radius " << r.radius << " seed " << seed;
      // And the generator stands where the plain version left it.
      const std::uint32_t next = Random::shared().nextU32();
      Random::seed(seed);
      plainSampler(r.radius, r.size, r.samples);
      EXPECT_EQ(next, Random::shared().nextU32());
    }
  }
}

TEST(PoissonDiscSampling, PointsLieInsideAndKeepTheirDistance) {
  for (const Region& r : kRegions) {
    for (std::uint64_t seed = 100; seed < 160; ++seed) {
      Random::seed(seed);
      const auto points = PoissonDiscSampling::GeneratePoints(r.radius, r.size, r.samples);
      ASSERT_FALSE(points.empty());
      for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = points[i];
        ASSERT_TRUE(p.x >= 0 && p.x < r.size.x && p.y >= 0 && p.y < r.size.y) << p.x << "," << p.y;
        for (size_t j = 0; j < i; ++j) {
          const Vector2 d = p - points[j];
          ASSERT_GE(d.x * d.x + d.y * d.y, r.radius * r.radius) << "points " << j << ", " << i;
        }
      }
    }
  }
}

TEST(PoissonDiscSampling, FillsTheRegionDensely) {
  // Blue noise, not a sparse scatter: Bridson's method reaches well over half a point per r^2.
  Random::seed(7);
  const auto points = PoissonDiscSampling::GeneratePoints(5, {200, 200}, 30);
  EXPECT_GT(points.size(), 0.55 * 200 * 200 / 25);
}

TEST(PoissonDiscSampling, EmptyWhenNothingCanBeTried) {
  for (int samples : {0, -1, -30}) {
    EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(2, {50, 50}, samples).empty()) << samples;
  }
  // Half the diagonal of a 10 x 10 square is 7.0710678: beyond it no candidate lies inside.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Random::seed(seed);
    ASSERT_TRUE(PoissonDiscSampling::GeneratePoints(7.08f, {10, 10}, 30).empty()) << seed;
  }
}

TEST(PoissonDiscSampling, RefusesRadiiAndRegionsThatAreNotPositive) {
  Log::setEchoToStderr(false);
  Log::clear();
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(0, {10, 10}, 30).empty());
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(-1, {10, 10}, 30).empty());
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(NAN, {10, 10}, 30).empty());
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(1, {0, 10}, 30).empty());
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(1, {10, -5}, 30).empty());
  // A grid of billions of cells is refused rather than allocated.
  EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(1e-4f, {1000, 1000}, 30).empty());
  EXPECT_EQ(Log::count("grid of"), 1);
  Log::setEchoToStderr(true);
}

TEST(PoissonDiscSampling, TwoCallsDiffer) {
  Random::seed(3);
  const auto a = PoissonDiscSampling::GeneratePoints(5, {100, 100}, 30);
  const auto b = PoissonDiscSampling::GeneratePoints(5, {100, 100}, 30);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace orb
