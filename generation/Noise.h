#pragma once
// Layered Perlin noise maps: octaves of the engine's 2D noise at rising frequency and falling
// amplitude, their offsets drawn from a generator seeded by the settings, brought into range
// either over the whole map (Local) or cell by cell against the largest possible sum (Global).
#include "engine/core/Math.h"
#include "generation/NoiseMap.h"

namespace orb {

struct NoiseSettings;

class Noise {
 public:
  enum class NormalizeMode : int { Local = 0, Global = 1 };

  // mapWidth x mapHeight values, [x, y]. Local: in [0, 1], the map's lowest raw value 0 and its
  // highest 1 (all 0 when the map is flat). Global: never negative, each cell on its own.
  // Sizes below 1 give an empty map. The settings are used as given (see ValidateValues).
  static NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, const NoiseSettings& settings,
                                   Vector2 sampleCentre);
  // The same map computed by `threads` threads over bands of columns; every value is the same
  // as the single-threaded one (each cell is computed alone, the extremes combined after).
  static NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, const NoiseSettings& settings,
                                   Vector2 sampleCentre, int threads);

  // Lowest and highest offset an octave draws, the upper end excluded.
  static constexpr int kOffsetRange = 100000;
};

}  // namespace orb
