#include "generation/PoissonDiscSampling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Rng.h"

namespace orb {

// cols x rows cells; a cell holds 0 when empty, else 1 + the index of the point that lies in it.
// Stored row by row (y major) so the 5-cell runs of a neighbourhood scan are contiguous.
struct PoissonDiscSampling::Grid {
  int cols = 0;
  int rows = 0;
  std::vector<int> cells;
  int at(int x, int y) const { return cells[static_cast<size_t>(y) * cols + x]; }
  int& at(int x, int y) { return cells[static_cast<size_t>(y) * cols + x]; }
};

namespace {
constexpr float kSqrt2 = 1.4142135f;

// int() of a coordinate already known to be inside [0, size): truncation, kept inside the grid
// where float rounding of x / cellSize lands exactly on the far edge.
int cellOf(float v, float cellSize, int cells) {
  return std::min(static_cast<int>(v / cellSize), cells - 1);
}
}  // namespace

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                         int numSamplesBeforeRejection) {
  std::vector<Vector2> points;
  const float w = sampleRegionSize.x, h = sampleRegionSize.y;
  if (!(radius > 0.0f) || !(w > 0.0f) || !(h > 0.0f) || !std::isfinite(radius) ||
      !std::isfinite(w) || !std::isfinite(h)) {
    return points;
  }
  const float cellSize = radius / kSqrt2;
  const double cols = std::ceil(w / cellSize), rows = std::ceil(h / cellSize);
  if (cols * rows > static_cast<double>(kMaxGridCells)) {
    Log::line("PoissonDiscSampling: grid of " + std::to_string(cols) + " x " +
              std::to_string(rows) + " cells refused (radius " + std::to_string(radius) + ")");
    return points;
  }
  Grid grid;
  grid.cols = static_cast<int>(cols);
  grid.rows = static_cast<int>(rows);
  grid.cells.assign(static_cast<size_t>(grid.cols) * grid.rows, 0);

  // Bridson's density is close to 0.7 points per radius squared; reserving for it saves the
  // regrowth of both lists.
  const double expected = 0.75 * (double(w) * h) / (double(radius) * radius) + 8.0;
  points.reserve(static_cast<size_t>(std::min(expected, 1e7)));
  std::vector<Vector2> spawnPoints;
  spawnPoints.reserve(static_cast<size_t>(std::min(expected, 1e6)) / 4 + 16);
  spawnPoints.push_back(sampleRegionSize / 2.0f);

  Rng& rng = Random::shared();  // the shared generator, looked up once per call
  const float twoRadius = 2.0f * radius;
  while (!spawnPoints.empty()) {
    const int spawnIndex = rng.range(0, static_cast<int>(spawnPoints.size()));
    const Vector2 spawnCentre = spawnPoints[static_cast<size_t>(spawnIndex)];
    bool candidateAccepted = false;
    for (int i = 0; i < numSamplesBeforeRejection; ++i) {
      const float angle = rng.value() * kPi * 2.0f;
      const Vector2 dir(std::sin(angle), std::cos(angle));
      const Vector2 candidate = spawnCentre + dir * rng.range(radius, twoRadius);
      if (IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) {
        points.push_back(candidate);
        spawnPoints.push_back(candidate);
        grid.at(cellOf(candidate.x, cellSize, grid.cols),
                cellOf(candidate.y, cellSize, grid.rows)) = static_cast<int>(points.size());
        candidateAccepted = true;
        break;
      }
    }
    if (!candidateAccepted) {
      // The later spawn points move down one place; the order matters to the next index draw.
      spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
  }
  return points;
}

bool PoissonDiscSampling::IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize,
                                  float radius, const std::vector<Vector2>& points,
                                  const Grid& grid) {
  if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
        candidate.y < sampleRegionSize.y)) {
    return false;
  }
  const int cellX = static_cast<int>(candidate.x / cellSize);
  const int cellY = static_cast<int>(candidate.y / cellSize);
  const int startX = std::max(0, cellX - 2), endX = std::min(cellX + 2, grid.cols - 1);
  const int startY = std::max(0, cellY - 2), endY = std::min(cellY + 2, grid.rows - 1);
  const float sqrRadius = radius * radius;
  // Any scan order gives the same answer; rows keep the reads contiguous.
  for (int y = startY; y <= endY; ++y) {
    const int* row = &grid.cells[static_cast<size_t>(y) * grid.cols];
    for (int x = startX; x <= endX; ++x) {
      const int pointIndex = row[x] - 1;
      if (pointIndex == -1) continue;
      const Vector2 d = candidate - points[static_cast<size_t>(pointIndex)];
      if (d.x * d.x + d.y * d.y < sqrRadius) return false;
    }
  }
  return true;
}

}  // namespace orb
