#pragma once
// An axis-aligned box given by its centre and size (not half extents), as a chunk's visibility test
// needs it.
#include <algorithm>

#include "engine/core/Math.h"

namespace orb {

struct ChunkBounds {
  Vector3 center{0.0f};
  Vector3 size{0.0f};

  Vector3 min() const { return center - size * 0.5f; }
  Vector3 max() const { return center + size * 0.5f; }
  // Squared distance from `point` to the nearest point of the box; 0 inside it.
  float sqrDistance(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float d =
          point[i] < lo[i] ? lo[i] - point[i] : (point[i] > hi[i] ? point[i] - hi[i] : 0.0f);
      d2 += d * d;
    }
    return d2;
  }
};

}  // namespace orb
