#pragma once
// The values of one noise map, with the defaults a new record gets.
#include "engine/core/Math.h"
#include "generation/Noise.h"

namespace orb {

struct NoiseSettings {
  Noise::NormalizeMode normalizeMode = Noise::NormalizeMode::Local;
  float scale = 500.0f;       // map cells per noise unit at the first octave
  int octaves = 6;            // layers summed
  float persistance = 0.38f;  // amplitude factor from one octave to the next
  float lacunarity = 3.0f;    // frequency factor from one octave to the next
  int seed = 0;               // seeds the octave offsets
  Vector2 offset{0.0f, 0.0f};

  // Clamps into the usable ranges: scale >= 0.01, octaves >= 1, lacunarity >= 1, persistance in
  // [0, 1].
  void ValidateValues();
};

}  // namespace orb
