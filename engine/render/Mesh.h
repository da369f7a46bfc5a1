#pragma once
// Triangle mesh data on the CPU: positions, unit normals and 32-bit indices (three per triangle).
// Meshes are shared assets (std::shared_ptr) between renderers and template copies; the GL side
// uploads one copy per mesh and re-uploads it when version() changes.
//
// Winding: cross(b - a, c - a) of a triangle (a, b, c) points out of the front face. The camera's
// view mirrors the world (world +x right and +z up seen from above), so the GL renderer takes
// clockwise screen triangles as front faces; mesh code never needs to care.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

// Axis-aligned box, centre and half extents.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

class Mesh {
 public:
  Mesh();
  Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals,
       std::vector<std::uint32_t> indices, std::string name = {});
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  // Replaces the data; normals may be empty (they are then computed, smooth).
  void set(std::vector<Vector3> positions, std::vector<Vector3> normals,
           std::vector<std::uint32_t> indices);
  // Area-weighted vertex normals from the triangles (shared vertices come out smooth).
  void recalculateNormals();

  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  size_t vertexCount() const { return positions_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }

  const Bounds& bounds() const { return bounds_; }
  // Radius of the sphere around bounds().center that holds every vertex.
  float boundingRadius() const { return radius_; }

  // Process-unique id and a counter bumped by every change: the GPU cache's keys.
  std::uint64_t uid() const { return uid_; }
  std::uint32_t version() const { return version_; }

  std::string name;

 private:
  void recalculateBounds();

  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  float radius_ = 0.0f;
  std::uint64_t uid_;
  std::uint32_t version_ = 1;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace orb
