#pragma once
// Geometry of a polyline drawn as a camera-facing band of real width (GL core profiles draw 1-pixel
// lines only): two vertices per point, each pushed sideways by half the width at that point,
// across the line and across the direction to the camera, with mitred joins.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

struct LineVertex {
  Vector3 position;
  Color color;
};

struct LineStyle {
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool loop = false;  // join the last point back to the first
};

class LineStrip {
 public:
  // Appends the band for `points` (world space) seen from `eye` to `vertices` and its triangles to
  // `indices` (indices count from the start of `vertices`). Width and colour run from start to
  // end by length along the line. A line whose last point repeats its first is joined smoothly
  // there, as a loop is. Fewer than two points draw nothing.
  static void build(const std::vector<Vector3>& points, const LineStyle& style, const Vector3& eye,
                    std::vector<LineVertex>& vertices, std::vector<std::uint32_t>& indices);
};

}  // namespace orb
