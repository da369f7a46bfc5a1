/*
 * Pulls out-of-range noise settings to the nearest limit in place; normalizeMode, seed and offset
 * stay untouched.
 */
#include "generation/NoiseSettings.h"

#include <algorithm>

namespace orb {

void NoiseSettings::ValidateValues() {
  scale = std::max(scale, 0.01f);
  octaves = std::max(octaves, 1);
  lacunarity = std::max(lacunarity, 1.0f);
  persistance = std::clamp(persistance, 0.0f, 1.0f);
}

}  // namespace orb
