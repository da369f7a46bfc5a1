#pragma once
// Blue-noise points over a rectangle: no two closer than `radius`, grown outward from the centre
// (Bridson's method) with a background grid for the neighbour test. Draws come from the shared
// generator, so every call gives a different set.
#include <vector>

#include "engine/core/Math.h"

namespace orb {

class PoissonDiscSampling {
 public:
  // Points in [0, w) x [0, h), in the order they were accepted. The centre (w/2, h/2) only seeds
  // the growth and is not returned. Empty when numSamplesBeforeRejection <= 0, and for a radius
  // or rectangle that is not positive (or a grid too large to allocate).
  static std::vector<Vector2> GeneratePoints(float radius, Vector2 sampleRegionSize,
                                             int numSamplesBeforeRejection = 30);

  // Largest grid, in cells, a call allocates; a finer one is refused with a log line.
  static constexpr long long kMaxGridCells = 1LL << 26;

  // The background grid, known only to the sampler's own code.
  struct Grid;

 private:
  // The acceptance test: inside the rectangle, and no accepted point of the 5 x 5 cells around
  // the candidate's cell closer than `radius`. The grid's cells carry their point's coordinates,
  // so the output list itself is not read here.
  static bool IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize, float radius,
                      const Grid& grid);
};

}  // namespace orb
