/*
 * Builds a noise map in stages: the per-octave values are worked out once, bands of columns are
 * summed from them, and in Local mode the whole map is then rescaled. The bands share the octave
 * data read-only, while each writes its own columns and its own slot of extremes, so the threads
 * need no lock. The rescaling has to wait for every band, because it needs the extremes of the
 * whole map.
 */
#include "generation/Noise.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/PerlinNoise.h"
#include "engine/core/Rng.h"
#include "generation/NoiseSettings.h"

namespace orb {

namespace {

// What every cell needs, worked out once per map: the octaves' amplitudes and the row
// coordinates each octave samples (they do not depend on x).
struct Octaves {
  int count = 0;
  std::vector<float> amplitude, frequency, offsetX;
  std::vector<float> rows;  // count x height: rows[i * height + y] is octave i's sampleY at y
  float maxPossibleHeight = 0.0f;
};

Octaves prepare(int h, const NoiseSettings& s, Vector2 sampleCentre) {
  Octaves o;
  o.count = std::max(s.octaves, 0);
  Rng prng(static_cast<std::uint64_t>(static_cast<std::int64_t>(s.seed)));
  float amplitude = 1.0f, frequency = 1.0f;
  std::vector<float> offsetY;
  for (int i = 0; i < o.count; ++i) {
    // The x draw comes before the y draw in each octave; swapping them would change the map a seed
    // gives.
    const int dx = prng.range(-Noise::kOffsetRange, Noise::kOffsetRange);
    const int dy = prng.range(-Noise::kOffsetRange, Noise::kOffsetRange);
    o.offsetX.push_back(static_cast<float>(dx) + s.offset.x + sampleCentre.x);
    offsetY.push_back(static_cast<float>(dy) + s.offset.y + sampleCentre.y);
    o.maxPossibleHeight += amplitude;
    o.amplitude.push_back(amplitude);
    o.frequency.push_back(frequency);
    amplitude *= s.persistance;
    frequency *= s.lacunarity;
  }
  const float halfHeight = static_cast<float>(h) * 0.5f;
  o.rows.resize(static_cast<size_t>(o.count) * static_cast<size_t>(h));
  for (int i = 0; i < o.count; ++i) {
    float* row = o.rows.data() + static_cast<size_t>(i) * static_cast<size_t>(h);
    for (int y = 0; y < h; ++y)
      row[y] = o.frequency[i] * ((static_cast<float>(y) - halfHeight + offsetY[i]) / s.scale);
  }
  return o;
}

// Starts inverted, so the first value compared replaces both ends.
struct Extremes {
  float maxLocal = std::numeric_limits<float>::lowest();
  float minLocal = std::numeric_limits<float>::max();
};

// Columns [x0, x1): the raw sums, their extremes, and the per-cell Global scaling.
Extremes fillColumns(NoiseMap& map, const Octaves& o, const NoiseSettings& s, int x0, int x1) {
  const int h = map.height;
  const float halfWidth = static_cast<float>(map.width) * 0.5f;
  // Global turns a raw sum v into (v + 1) / globalDivisor, cut off below 0: with maxPossibleHeight
  // 1.75 the divisor is 1.4, so -1 gives 0, 0 gives about 0.71 and 1.75 gives about 1.96, which is
  // above 1.
  const float globalDivisor = (o.maxPossibleHeight + o.maxPossibleHeight) / 2.5f;
  std::vector<float> sampled(static_cast<size_t>(h));
  Extremes e;
  for (int x = x0; x < x1; ++x) {
    float* column = map.column(x);
    std::fill(column, column + h, 0.0f);
    for (int i = 0; i < o.count; ++i) {
      const float sampleX =
          o.frequency[i] * ((static_cast<float>(x) - halfWidth + o.offsetX[i]) / s.scale);
      PerlinNoise::sampleColumn(sampleX, o.rows.data() + static_cast<size_t>(i) * h, sampled.data(),
                                h);
      const float amplitude = o.amplitude[i];
      for (int y = 0; y < h; ++y)
        column[y] += (2.0f * sampled[static_cast<size_t>(y)] - 1.0f) * amplitude;
    }
    for (int y = 0; y < h; ++y) {
      e.maxLocal = std::max(e.maxLocal, column[y]);
      e.minLocal = std::min(e.minLocal, column[y]);
    }
    if (s.normalizeMode == Noise::NormalizeMode::Global) {
      for (int y = 0; y < h; ++y)
        column[y] = std::clamp((column[y] + 1.0f) / globalDivisor, 0.0f, 2147483648.0f);
    }
  }
  return e;
}

// With extremes -0.5 and 1.5, a raw 0 becomes 0.25; the zero-range case avoids dividing 0 by 0.
void normalizeLocal(NoiseMap& map, Extremes e) {
  const float range = e.maxLocal - e.minLocal;
  for (float& v : map.values)
    v = range == 0.0f ? 0.0f : std::clamp((v - e.minLocal) / range, 0.0f, 1.0f);
}

}  // namespace

NoiseMap Noise::GenerateNoiseMap(int mapWidth, int mapHeight, const NoiseSettings& settings,
                                 Vector2 sampleCentre) {
  return GenerateNoiseMap(mapWidth, mapHeight, settings, sampleCentre, 1);
}

NoiseMap Noise::GenerateNoiseMap(int mapWidth, int mapHeight, const NoiseSettings& settings,
                                 Vector2 sampleCentre, int threads) {
  if (mapWidth < 1 || mapHeight < 1) return {};
  NoiseMap map(mapWidth, mapHeight);
  const Octaves octaves = prepare(mapHeight, settings, sampleCentre);
  // At most one band per column, so no band is empty.
  const int bands = std::clamp(threads, 1, mapWidth);
  std::vector<Extremes> found(static_cast<size_t>(bands));
  auto band = [&](int b) {
    // Each band ends where the next begins: width 10 in 3 bands gives [0, 3), [3, 6) and [6, 10).
    // The product is taken in 64 bits so that it cannot overflow an int.
    const int x0 = static_cast<int>(static_cast<long long>(mapWidth) * b / bands);
    const int x1 = static_cast<int>(static_cast<long long>(mapWidth) * (b + 1) / bands);
    found[static_cast<size_t>(b)] = fillColumns(map, octaves, settings, x0, x1);
  };
  if (bands == 1) {
    band(0);
  } else {
    std::vector<std::thread> workers;
    // The calling thread takes band 0 itself, so one thread fewer than bands is started.
    for (int b = 1; b < bands; ++b)
      workers.emplace_back(band, b);
    band(0);
    for (std::thread& t : workers)
      t.join();
  }
  Extremes all;
  for (const Extremes& e : found) {
    all.maxLocal = std::max(all.maxLocal, e.maxLocal);
    all.minLocal = std::min(all.minLocal, e.minLocal);
  }
  if (settings.normalizeMode == NormalizeMode::Local) normalizeLocal(map, all);
  return map;
}

}  // namespace orb
