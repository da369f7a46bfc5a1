#include "generation/PoissonDiscSampling.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>  // four cells of a neighbourhood row per instruction
#endif

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SinCos.h"

namespace orb {

namespace {
constexpr float kSqrt2 = 1.4142135f;
// The coordinates of an empty cell: so far from any candidate that its squared distance never
// falls below a radius squared, and still finite when squared.
constexpr float kNowhere = 1e18f;
}  // namespace

// cols x rows cells. A cell holds 0 when empty, else 1 + the index of the output point in it,
// and that point's coordinates beside it (two more planes, x and y), so the neighbour test reads
// one contiguous run per row instead of following indices into the output list.
//
// Every plane is stored row by row with a border of kPad empty cells on every side (one more on
// the far sides): the 5 x 5 neighbourhood of any cell is then a fixed block of memory, and the
// border cells, being empty, change nothing, exactly as if the block were clamped to the grid.
struct PoissonDiscSampling::Grid {
  static constexpr int kPad = 2;
  int cols = 0;
  int rows = 0;
  int stride = 0;
  std::vector<int> cells;
  std::vector<float> xs, ys;

  static double footprint(double c, double r) { return (c + 2 * kPad + 1) * (r + 2 * kPad + 1); }
  void allocate(int c, int r) {
    cols = c;
    rows = r;
    stride = c + 2 * kPad + 1;
    const size_t n = static_cast<size_t>(stride) * (r + 2 * kPad + 1);
    cells.assign(n, 0);
    xs.assign(n, kNowhere);
    ys.assign(n, kNowhere);
  }
  // Offset of cell (x, y), -kPad <= x, y.
  size_t at(int x, int y) const {
    return static_cast<size_t>(y + kPad) * stride + static_cast<size_t>(x + kPad);
  }
  void put(int x, int y, int value, Vector2 p) {
    const size_t i = at(x, y);
    cells[i] = value;
    xs[i] = p.x;
    ys[i] = p.y;
  }
};

namespace {
// A batch of tries around one spawn point: their draws, directions and the generator's state
// after each, so it can be set to just past the one accepted.
struct Tries {
  static constexpr int kBatch = 8;
  float angle[kBatch] = {};
  float distance[kBatch] = {};
  float sine[kBatch] = {};
  float cosine[kBatch] = {};
  Rng after[kBatch];
  void directions() {
    for (int i = 0; i < kBatch; ++i)
      sinCos(angle[i], sine[i], cosine[i]);
  }
};

// The acceptance test, written to be inlined into the sampler's loop.
inline bool acceptable(Vector2 candidate, Vector2 sampleRegionSize, float cellSize, float radius,
                       const PoissonDiscSampling::Grid& grid) {
  if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
        candidate.y < sampleRegionSize.y)) {
    return false;
  }
  // int() truncates; float rounding can put a point just inside the far edge into the cell past
  // it, which the extra border cell absorbs (its block then covers the same real cells).
  const int cellX = static_cast<int>(candidate.x / cellSize);
  const int cellY = static_cast<int>(candidate.y / cellSize);
  const float sqrRadius = radius * radius;
  const size_t first = grid.at(cellX - 2, cellY - 2);
  const float* xs = grid.xs.data() + first;
  const float* ys = grid.ys.data() + first;
  // All 25 cells are read without branching on their contents: empty and border cells lie
  // nowhere near. The answer does not depend on the order of the reads.
  bool tooClose = false;
#if defined(__SSE2__)
  const __m128 cx = _mm_set1_ps(candidate.x), cy = _mm_set1_ps(candidate.y);
  const __m128 r2 = _mm_set1_ps(sqrRadius);
  __m128 hits = _mm_setzero_ps();
  for (int row = 0; row < 5; ++row, xs += grid.stride, ys += grid.stride) {
    const __m128 dx = _mm_sub_ps(cx, _mm_loadu_ps(xs)), dy = _mm_sub_ps(cy, _mm_loadu_ps(ys));
    hits = _mm_or_ps(hits, _mm_cmplt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), r2));
    const float ex = candidate.x - xs[4], ey = candidate.y - ys[4];
    tooClose |= ex * ex + ey * ey < sqrRadius;
  }
  tooClose |= _mm_movemask_ps(hits) != 0;
#else
  for (int row = 0; row < 5; ++row, xs += grid.stride, ys += grid.stride) {
    for (int col = 0; col < 5; ++col) {
      const float dx = candidate.x - xs[col], dy = candidate.y - ys[col];
      tooClose |= dx * dx + dy * dy < sqrRadius;
    }
  }
#endif
  return !tooClose;
}
}  // namespace

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                         int numSamplesBeforeRejection) {
  const float w = sampleRegionSize.x, h = sampleRegionSize.y;
  if (!(radius > 0.0f) || !(w > 0.0f) || !(h > 0.0f) || !std::isfinite(radius) ||
      !std::isfinite(w) || !std::isfinite(h)) {
    return {};
  }
  const float cellSize = radius / kSqrt2;
  const double cols = std::ceil(w / cellSize), rows = std::ceil(h / cellSize);
  if (Grid::footprint(cols, rows) > static_cast<double>(kMaxGridCells)) {
    Log::line("PoissonDiscSampling: grid of " + std::to_string(cols) + " x " +
              std::to_string(rows) + " cells refused (radius " + std::to_string(radius) + ")");
    return {};
  }
  Grid grid;
  grid.allocate(static_cast<int>(cols), static_cast<int>(rows));

  // Bridson's method leaves about 0.7 points per radius squared; reserving for that saves the
  // regrowth of both lists.
  const double expected = 0.75 * (double(w) * h) / (double(radius) * radius) + 8.0;
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(std::min(expected, 1e7)));
  std::vector<Vector2> spawnPoints;
  spawnPoints.reserve(static_cast<size_t>(std::min(expected, 1e6)) / 4 + 16);
  spawnPoints.push_back(sampleRegionSize / 2.0f);

  // The shared generator's state is worked on in a local copy (kept in registers, free of
  // aliasing with the lists) and written back at the end: the same draws in the same order.
  Rng rng = Random::shared();
  const float twoRadius = 2.0f * radius;
  Tries tries;
  while (!spawnPoints.empty()) {
    const int spawnIndex = rng.range(0, static_cast<int>(spawnPoints.size()));
    const Vector2 spawnCentre = spawnPoints[static_cast<size_t>(spawnIndex)];
    bool candidateAccepted = false;
    // The tries go in batches: their draws are made ahead on a copy of the generator, their
    // directions computed together (vector code), then they are tested in order. The generator
    // moves on to just past the accepted try, as if the tries had been made one by one.
    for (int first = 0; first < numSamplesBeforeRejection && !candidateAccepted;
         first += Tries::kBatch) {
      const int count = std::min(Tries::kBatch, numSamplesBeforeRejection - first);
      Rng ahead = rng;
      for (int i = 0; i < count; ++i) {
        tries.angle[i] = ahead.value() * kPi * 2.0f;
        tries.distance[i] = ahead.range(radius, twoRadius);
        tries.after[i] = ahead;
      }
      tries.directions();
      for (int i = 0; i < count; ++i) {
        const Vector2 dir(tries.sine[i], tries.cosine[i]);
        const Vector2 candidate = spawnCentre + dir * tries.distance[i];
        if (acceptable(candidate, sampleRegionSize, cellSize, radius, grid)) {
          points.push_back(candidate);
          spawnPoints.push_back(candidate);
          grid.put(static_cast<int>(candidate.x / cellSize),
                   static_cast<int>(candidate.y / cellSize), static_cast<int>(points.size()),
                   candidate);
          rng = tries.after[i];
          candidateAccepted = true;
          break;
        }
      }
      if (!candidateAccepted) rng = ahead;
    }
    if (!candidateAccepted) {
      // The later spawn points move down one place; the order matters to the next index draw.
      spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
  }
  Random::shared() = rng;
  return points;
}

bool PoissonDiscSampling::IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize,
                                  float radius, const Grid& grid) {
  return acceptable(candidate, sampleRegionSize, cellSize, radius, grid);
}

}  // namespace orb
