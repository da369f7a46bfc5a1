/*
 * Cuts a mesh into wedges that fit back together when each is placed at its offset.
 * splitIntoPieces averages the vertices into a centre, sorts the triangles by direction from it,
 * closes each group towards that centre and rebuilds it as a flat-shaded mesh. Directions that
 * attract no triangle yield no piece, so the result can be shorter than the requested count.
 */
#include "content/templates/MeteorPieces.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace orb::content {

namespace {
// Evenly spread directions (a Fibonacci lattice): neighbouring pieces come out of similar size.
std::vector<Vector3> spreadDirections(int count) {
  std::vector<Vector3> dirs;
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    // Equal steps in height cover equal areas of a sphere, and the half step keeps points off the
    // poles: a count of 4 gives 0.75, 0.25, -0.25 and -0.75.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * static_cast<float>(i);
    dirs.push_back({r * std::cos(a), y, r * std::sin(a)});
  }
  return dirs;
}

// Positions of flat-shaded meshes are repeated per face; edges are matched by position.
using Key = std::tuple<long, long, long>;
// Rounds to 1/100000 of a unit, so copies of a corner that differ by tiny float errors normally
// get the same key; 0.123456 becomes 12346.
Key keyOf(const Vector3& p) {
  auto q = [](float v) { return std::lround(v * 100000.0f); };
  return {q(p.x), q(p.y), q(p.z)};
}
}  // namespace

std::vector<MeshPiece> splitIntoPieces(const Mesh& whole, int count) {
  const auto& pos = whole.positions();
  const auto& idx = whole.indices();
  Vector3 centre(0.0f);
  for (const Vector3& p : pos)
    centre += p;
  // An empty mesh skips the division, and with no triangles to sort the result is an empty list.
  if (!pos.empty()) centre /= static_cast<float>(pos.size());

  // A count of zero or less is treated as one, which puts the whole mesh into a single piece.
  const std::vector<Vector3> dirs = spreadDirections(std::max(count, 1));
  std::vector<std::vector<std::array<Vector3, 3>>> groups(dirs.size());
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const std::array<Vector3, 3> tri{pos[idx[t]], pos[idx[t + 1]], pos[idx[t + 2]]};
    const Vector3 mid = (tri[0] + tri[1] + tri[2]) / 3.0f - centre;
    size_t best = 0;
    // Lower than any cosine, so the first direction is taken at once; on a tie the earlier
    // direction keeps the triangle.
    float bestDot = -2.0f;
    for (size_t d = 0; d < dirs.size(); ++d) {
      const float dot = glm::dot(glm::normalize(mid), dirs[d]);
      if (dot > bestDot) {
        bestDot = dot;
        best = d;
      }
    }
    groups[best].push_back(tri);
  }

  std::vector<MeshPiece> pieces;
  for (const auto& tris : groups) {
    if (tris.empty()) continue;
    // Edges used by one triangle of the piece are its rim; close each with a triangle to the
    // centre.
    std::map<std::pair<Key, Key>, int> edgeUse;
    for (const auto& tri : tris) {
      for (int e = 0; e < 3; ++e)
        ++edgeUse[{keyOf(tri[e]), keyOf(tri[(e + 1) % 3])}];
    }
    std::vector<std::array<Vector3, 3>> closed = tris;
    for (const auto& tri : tris) {
      for (int e = 0; e < 3; ++e) {
        const Vector3 a = tri[e], b = tri[(e + 1) % 3];
        // With consistent winding, a neighbour runs along the shared edge the opposite way, so a
        // missing reversed edge marks the rim. The new triangle takes the edge as b to a, as that
        // neighbour would, which keeps the piece's faces turned outwards.
        if (!edgeUse.count({keyOf(b), keyOf(a)})) closed.push_back({b, a, centre});
      }
    }
    // The plain mean of the triangle midpoints, closing triangles included and not weighted by
    // area.
    Vector3 middle(0.0f);
    for (const auto& tri : closed)
      middle += (tri[0] + tri[1] + tri[2]) / 3.0f;
    middle /= static_cast<float>(closed.size());

    std::vector<Vector3> p, n;
    std::vector<std::uint32_t> i;
    for (const auto& tri : closed) {
      // Each triangle gets its own three vertices sharing one face normal, which gives the flat
      // shading. A triangle without area has no finite normal and falls back to straight up below.
      const Vector3 normal = glm::normalize(glm::cross(tri[1] - tri[0], tri[2] - tri[0]));
      for (const Vector3& v : tri) {
        i.push_back(static_cast<std::uint32_t>(p.size()));
        p.push_back(v - middle);
        n.push_back(std::isfinite(normal.x) ? normal : Vector3(0, 1, 0));
      }
    }
    pieces.push_back({std::make_shared<Mesh>(std::move(p), std::move(n), std::move(i)), middle});
  }
  return pieces;
}

}  // namespace orb::content
