#pragma once
// Procedural meshes of the space bodies, built once and shared. Composite shapes (a suit, a
// snowflake, a chevron) are single meshes merged from placed primitives, so one renderer, and
// one material from a configuration asset, colours the whole shape.
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace orb::content {

// A primitive placed by position, Euler angles (degrees) and a positive scale.
struct Placed {
  MeshRef mesh;
  Vector3 position{0.0f};
  Vector3 eulerDegrees{0.0f};
  Vector3 scale{1.0f};
};

MeshRef mergeMeshes(std::initializer_list<Placed> parts);
MeshRef mergeMeshes(const std::vector<Placed>& parts);

// The Euler angles that turn +y onto `direction` (for parts set on a sphere's surface).
Vector3 eulerFromUp(const Vector3& direction);

struct BodyMeshes {
  MeshRef sphere;     // radius 0.5, smooth
  MeshRef lowSphere;  // radius 0.5, few faces (stars, small parts)
  MeshRef box;        // unit cube
  MeshRef cylinder;   // radius 0.5, height 1, along y
  MeshRef hexagon;    // a six-sided cylinder, radius 0.5, height 1
  MeshRef cone;       // radius 0.5, height 1, tip at +y
  MeshRef capsule;    // radius 0.5, height 2, along y
  MeshRef thinRing;   // a torus in the x-z plane from radius 0.52 to 0.72
  MeshRef ring;       // a torus in the x-z plane from radius 0.58 to 0.98 (planet rings)
  MeshRef rockyPlanet;
  MeshRef icyPlanet;
  std::vector<MeshRef> asteroids;  // lumpy rocks of radius 0.5
  std::vector<MeshRef> fragments;  // pieces of a broken planet, radius 0.5
  std::vector<MeshRef> blobs;      // flat patches for continents and craters
};

const BodyMeshes& bodyMeshes();

}  // namespace orb::content
