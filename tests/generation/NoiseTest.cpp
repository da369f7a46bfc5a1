/*
 * Checks noise from single samples up to whole maps. The Perlin tests fix the range, the lattice
 * value and exact outputs; the settings test fixes how bad values are clamped; the map tests build
 * on both. Local maps are stretched to their own lowest and highest value, while Global maps keep
 * cells comparable between maps of different size. Float results are mostly compared exactly,
 * because equal inputs must give equal maps.
 */
#include "generation/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/PerlinNoise.h"
#include "generation/NoiseSettings.h"

namespace orb::test {
namespace {

// Fields not set here keep their defaults. Mode and seed are the only inputs that vary between
// callers.
NoiseSettings settings(Noise::NormalizeMode mode, int seed = 3) {
  NoiseSettings s;
  s.normalizeMode = mode;
  s.scale = 20;
  s.seed = seed;
  s.offset = {4.5f, -2.25f};
  return s;
}

TEST(PerlinNoise, StaysInTheUnitRangeAndIsHalfOnTheLattice) {
  // The bounds start swapped, so the first sample inside the range already replaces them.
  float lo = 1, hi = 0;
  // x climbs from -300 to about 2440 while y sweeps from 17 down to about -128.6 and starts over
  // every 5003 steps, so both signs and many fractional positions are covered.
  for (int i = 0; i < 200000; ++i) {
    const float x = -300.0f + 0.0137f * static_cast<float>(i);
    const float y = 17.0f - 0.0291f * static_cast<float>(i % 5003);
    const float v = PerlinNoise::sample(x, y);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.2f) << "the range is used";
  EXPECT_GT(hi, 0.8f);
  // 3e9 is beyond a 32-bit int, and floats of that size hold whole numbers only, so it is still a
  // lattice point.
  for (float p : {-3.0f, 0.0f, 12.0f, 3e9f})
    EXPECT_EQ(PerlinNoise::sample(p, -p), 0.5f);
  EXPECT_EQ(PerlinNoise::sample(1e30f, -1e30f), 0.5f) << "huge coordinates stay defined";
}

TEST(PerlinNoise, ColumnsGiveTheSingleSamplesAndPinnedValues) {
  // 37 is one more than a multiple of 4, so work done in groups of 4 or 8 would leave a remainder
  // that must match as well. The ys run from -5.3 to about 9.46, across zero.
  float ys[37], column[37];
  for (int i = 0; i < 37; ++i)
    ys[i] = -5.3f + 0.41f * static_cast<float>(i);
  PerlinNoise::sampleColumn(2.7f, ys, column, 37);
  for (int i = 0; i < 37; ++i)
    EXPECT_EQ(column[i], PerlinNoise::sample(2.7f, ys[i])) << i;
  // The values are part of every stored map: the hashing and arithmetic must not drift.
  EXPECT_EQ(PerlinNoise::sample(0.3f, 0.6f), 0.410518408f);
  EXPECT_EQ(PerlinNoise::sample(-13.6f, 101.1f), 0.471337259f);
}

TEST(NoiseSettings, ValidateValuesClampsIntoTheUsableRanges) {
  // Scale, octaves and lacunarity are raised to 0.01, 1 and 1 when lower; persistance is held at
  // both ends, so 1.4 becomes 1 and -0.5 becomes 0.
  const struct {
    float scale;
    int octaves;
    float lacunarity, persistance;
    float scaleAfter;
    int octavesAfter;
    float lacunarityAfter, persistanceAfter;
  } cases[] = {
      {0, 0, 0.5f, 1.4f, 0.01f, 1, 1, 1},
      {-4, -2, -1, -0.5f, 0.01f, 1, 1, 0},
      {500, 6, 3, 0.38f, 500, 6, 3, 0.38f},  // the defaults are usable as they are
  };
  for (const auto& c : cases) {
    NoiseSettings s;
    s.scale = c.scale;
    s.octaves = c.octaves;
    s.lacunarity = c.lacunarity;
    s.persistance = c.persistance;
    s.ValidateValues();
    EXPECT_FLOAT_EQ(s.scale, c.scaleAfter);
    EXPECT_EQ(s.octaves, c.octavesAfter);
    EXPECT_FLOAT_EQ(s.lacunarity, c.lacunarityAfter);
    EXPECT_FLOAT_EQ(s.persistance, c.persistanceAfter);
  }
}

TEST(Noise, LocalMapsSpanExactlyZeroToOne) {
  const NoiseMap map = Noise::GenerateNoiseMap(48, 31, settings(Noise::NormalizeMode::Local), {});
  ASSERT_EQ(map.values.size(), 48u * 31u);
  // Exact equality holds only if the lowest cell maps to 0 and the highest to 1 without rounding
  // error.
  const auto [lo, hi] = std::minmax_element(map.values.begin(), map.values.end());
  EXPECT_EQ(*lo, 0.0f);
  EXPECT_EQ(*hi, 1.0f);
}

TEST(Noise, GlobalValuesAreNeverNegativeAndDependOnTheirCellAlone) {
  NoiseSettings s = settings(Noise::NormalizeMode::Global);
  s.persistance = 1;  // loud octaves push raw sums below -1, which clamp to 0
  s.octaves = 4;
  // A small map about the same centre covers the middle of a big one, cell for cell.
  const NoiseMap big = Noise::GenerateNoiseMap(32, 32, s, {0, 0});
  const NoiseMap small = Noise::GenerateNoiseMap(8, 8, s, {0, 0});
  bool zeroSeen = false;
  for (float v : big.values) {
    EXPECT_GE(v, 0.0f);
    zeroSeen |= v == 0.0f;
  }
  EXPECT_TRUE(zeroSeen) << "the clamp at 0 was reached";
  // The maps share a centre, so the small one starts (32 - 8) / 2 = 12 cells in: its cell (0, 0)
  // is cell (12, 12) of the big one.
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y)
      EXPECT_EQ(small.at(x, y), big.at(x + 12, y + 12)) << x << ", " << y;
  }
  // Local maps are brought into their own range, so the same window differs.
  s.normalizeMode = Noise::NormalizeMode::Local;
  const NoiseMap localBig = Noise::GenerateNoiseMap(32, 32, s, {0, 0});
  const NoiseMap localSmall = Noise::GenerateNoiseMap(8, 8, s, {0, 0});
  // Single cells may coincide by chance, so only the total has to be above zero.
  int differing = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y)
      differing += localSmall.at(x, y) != localBig.at(x + 12, y + 12);
  }
  EXPECT_GT(differing, 0);
}

TEST(Noise, TheSameSettingsGiveTheSameMapOnAnyNumberOfThreads) {
  for (Noise::NormalizeMode mode : {Noise::NormalizeMode::Local, Noise::NormalizeMode::Global}) {
    const NoiseSettings s = settings(mode, -77);
    const NoiseMap once = Noise::GenerateNoiseMap(67, 45, s, {10, 3});
    EXPECT_EQ(Noise::GenerateNoiseMap(67, 45, s, {10, 3}).values, once.values);
    // The last argument is the thread count. Comparing the vectors exactly means that splitting
    // the work must not change even the last bit of a value.
    EXPECT_EQ(Noise::GenerateNoiseMap(67, 45, s, {10, 3}, 5).values, once.values);
    EXPECT_NE(Noise::GenerateNoiseMap(67, 45, settings(mode, -76), {10, 3}).values, once.values)
        << "another seed, other octave offsets";
  }
  // A zero width gives an empty map rather than an error.
  EXPECT_TRUE(Noise::GenerateNoiseMap(0, 5, NoiseSettings{}, {}).values.empty());
}

}  // namespace
}  // namespace orb::test
