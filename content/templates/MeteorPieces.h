#pragma once
// Breaks a closed mesh into solid pieces for a fracture model: every triangle goes to the nearest
// of `count` directions spread over the sphere, and each piece is closed with a fan of triangles
// to the mesh's centre, so a piece is a wedge of the original, not a hollow shell. The piece
// meshes are centred on their own middle (so they shrink in place); `offset` is where that middle
// sits in the original mesh.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace orb::content {

struct MeshPiece {
  std::shared_ptr<Mesh> mesh;
  Vector3 offset{0.0f};
};

std::vector<MeshPiece> splitIntoPieces(const Mesh& whole, int count);

}  // namespace orb::content
