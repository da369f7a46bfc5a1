/*
 * Supplies the space bodies' shared meshes: plain primitives and seeded rocks, made together on
 * the first call of bodyMeshes() and kept from then on. Separately, mergeMeshes bakes placed parts
 * into one new mesh, and eulerFromUp gives the angles for setting such a part on a surface.
 */
#include "content/templates/BodyMeshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/Meshes.h"

namespace orb::content {

MeshRef mergeMeshes(std::initializer_list<Placed> parts) {
  return mergeMeshes(std::vector<Placed>(parts));
}

MeshRef mergeMeshes(const std::vector<Placed>& parts) {
  std::vector<Vector3> positions, normals;
  std::vector<std::uint32_t> indices;
  for (const Placed& p : parts) {
    // Applied right to left: scale, then turn, then move, so a part is stretched along its own
    // axes and its position is not scaled.
    const Matrix4 m = glm::translate(Matrix4(1.0f), p.position) *
                      glm::toMat4(eulerToQuaternion(p.eulerDegrees)) *
                      glm::scale(Matrix4(1.0f), p.scale);
    // The inverse transpose keeps normals perpendicular under uneven scale; a zero scale has no
    // inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // Each part's indices count from 0, so they shift by the vertices already stored: after a part
    // of 24, index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (size_t i = 0; i < p.mesh->vertexCount(); ++i) {
      positions.push_back(Vector3(m * Vector4(p.mesh->positions()[i], 1.0f)));
      normals.push_back(glm::normalize(normalMatrix * p.mesh->normals()[i]));
    }
    for (std::uint32_t index : p.mesh->indices())
      indices.push_back(base + index);
  }
  return std::make_shared<Mesh>(std::move(positions), std::move(normals), std::move(indices));
}

// Takes the shortest turn from +y. Any length of direction will do except zero, which cannot be
// normalized.
Vector3 eulerFromUp(const Vector3& direction) {
  return quaternionToEuler(glm::rotation(Vector3(0, 1, 0), glm::normalize(direction)));
}

namespace {
BodyMeshes build() {
  BodyMeshes m;
  m.sphere = Meshes::uvSphere(0.5f, 40, 20);
  m.lowSphere = Meshes::icosphere(0.5f, 1);
  m.box = Meshes::box();
  m.cylinder = Meshes::cylinder(0.5f, 1.0f, 32);
  m.hexagon = Meshes::cylinder(0.5f, 1.0f, 6);
  m.cone = Meshes::cone(0.5f, 1.0f, 16);
  m.capsule = Meshes::capsule(0.5f, 2.0f, 16, 6);
  m.ring = Meshes::torus(0.78f, 0.2f, 48, 8);
  m.thinRing = Meshes::torus(0.62f, 0.1f, 48, 8);

  RockShape planet;
  planet.subdivisions = 3;
  planet.amplitude = 0.07f;
  planet.frequency = 2.4f;
  planet.seed = 11;
  planet.flatShaded = false;
  m.rockyPlanet = Meshes::rock(planet);
  RockShape ice;
  ice.subdivisions = 2;
  ice.amplitude = 0.04f;
  ice.frequency = 1.5f;
  ice.seed = 5;
  m.icyPlanet = Meshes::rock(ice);

  // Later rocks are rougher and more finely lumped: amplitude goes from 0.32 to 0.44 and frequency
  // from 1.4 to 2.0.
  for (int i = 0; i < 4; ++i) {
    RockShape rock;
    rock.amplitude = 0.32f + 0.04f * static_cast<float>(i);
    rock.frequency = 1.4f + 0.2f * static_cast<float>(i);
    rock.seed = 31 + i;
    m.asteroids.push_back(Meshes::rock(rock));
  }
  for (int i = 0; i < 8; ++i) {
    RockShape piece;
    piece.subdivisions = 1;
    piece.amplitude = 0.4f;
    piece.frequency = 2.0f;
    piece.seed = 100 + i;
    m.fragments.push_back(Meshes::rock(piece));
  }
  for (int i = 0; i < 3; ++i) {
    RockShape blob;
    blob.subdivisions = 2;
    blob.amplitude = 0.45f;
    blob.frequency = 1.2f;
    blob.seed = 200 + i;
    blob.flatShaded = false;
    m.blobs.push_back(Meshes::rock(blob));
  }
  return m;
}
}  // namespace

const BodyMeshes& bodyMeshes() {
  static const BodyMeshes meshes = build();
  return meshes;
}

}  // namespace orb::content
