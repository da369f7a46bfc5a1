#pragma once
// Procedural meshes, all centred on the origin with unit normals and closed surfaces. Sizes follow
// the usual primitives: a sphere of radius 0.5 is one unit across, a box of size 1 is a unit cube,
// cylinders, cones and capsules stand along +y.
#include <memory>

#include "engine/render/Mesh.h"

namespace orb {

// A lumpy rock: an icosphere whose vertices are pushed in and out along the radius by Perlin noise.
struct RockShape {
  float radius = 0.5f;
  int subdivisions = 2;    // 0: the icosahedron (20 faces); each step quadruples the faces
  float amplitude = 0.3f;  // largest radial push, as a fraction of the radius
  float frequency = 1.7f;  // noise features per unit of the unit sphere
  int octaves = 3;
  int seed = 0;            // different seeds give different rocks
  bool flatShaded = true;  // one normal per face: the faceted look of low-poly rocks
};

class Meshes {
 public:
  // segments around the vertical axis, rings from pole to pole.
  static std::shared_ptr<Mesh> uvSphere(float radius = 0.5f, int segments = 32, int rings = 16);
  static std::shared_ptr<Mesh> icosphere(float radius = 0.5f, int subdivisions = 2);
  static std::shared_ptr<Mesh> rock(const RockShape& shape = {});
  static std::shared_ptr<Mesh> box(const Vector3& size = Vector3(1.0f));
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f,
                                        int segments = 24);
  // Base at y = -height/2, tip at +height/2.
  static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // In the xz plane: radius to the middle of the tube, tubeRadius of the tube.
  static std::shared_ptr<Mesh> torus(float radius = 0.5f, float tubeRadius = 0.15f,
                                     int segments = 32, int sides = 12);
  // height is the whole length, caps included (at least 2 × radius).
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int ringsPerCap = 8);
};

}  // namespace orb
