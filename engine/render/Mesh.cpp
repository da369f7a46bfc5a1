/*
 * Owns triangle data and keeps the values derived from it in step. set() is the way in for new
 * data: it checks the sizes and indices, fills in missing normals, then refreshes the bounds and
 * the version. Each mesh takes its own uid at construction, so uid and version together tell a
 * cache what it holds.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/Check.h"

namespace orb {

namespace {
std::uint64_t nextUid() {
  // Relaxed order is enough: the ids need only be distinct, and they order no other memory.
  static std::atomic<std::uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Mesh::Mesh() : uid_(nextUid()) {}

Mesh::Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals,
           std::vector<std::uint32_t> indices, std::string meshName)
    : name(std::move(meshName)), uid_(nextUid()) {
  set(std::move(positions), std::move(normals), std::move(indices));
}

// A copy takes a new uid and starts again at version 1, so it never shares a cache key with its
// source.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions_(other.positions_),
      normals_(other.normals_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      radius_(other.radius_),
      uid_(nextUid()) {}

void Mesh::set(std::vector<Vector3> positions, std::vector<Vector3> normals,
               std::vector<std::uint32_t> indices) {
  ORB_CHECK(indices.size() % 3 == 0, "meshes are triangle lists");
  ORB_CHECK(normals.empty() || normals.size() == positions.size(), "one normal per vertex");
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  indices_ = std::move(indices);
  for (std::uint32_t i : indices_)
    ORB_CHECK(i < positions_.size(), "mesh index out of range");
  // This bumps the version too, so such a set() raises it by two; readers should compare for
  // change, not count steps.
  if (normals_.empty()) recalculateNormals();
  recalculateBounds();
  ++version_;
}

void Mesh::recalculateNormals() {
  normals_.assign(positions_.size(), Vector3(0.0f));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Unnormalised cross product: its length is twice the area, which weights the average.
    const Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  for (Vector3& n : normals_) {
    const float len = glm::length(n);
    // Vertices in no triangle, or whose face normals cancel out, point up rather than divide by
    // zero.
    n = len > 0.0f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
  }
  ++version_;
}

void Mesh::recalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    radius_ = 0.0f;
    return;
  }
  Vector3 lo = positions_[0], hi = positions_[0];
  for (const Vector3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
  // Measured to the vertices, not the box corners: for a unit sphere this gives about 1, where the
  // corners would give 1.73.
  float r2 = 0.0f;
  for (const Vector3& p : positions_) {
    const Vector3 d = p - bounds_.center;
    r2 = std::max(r2, glm::dot(d, d));
  }
  radius_ = std::sqrt(r2);
}

}  // namespace orb
