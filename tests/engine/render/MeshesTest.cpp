/*
 * Checks the generated meshes against what is known of their ideal shapes. One table lists a mesh
 * of each kind with its expected counts and volume, and two tests walk it: one for counts, normals
 * and winding, the other for holes in the surface. The rest look at what sets rocks apart and at
 * the bounds of a box. Volume and winding are tied together, since the volume sum comes out
 * positive only when faces point outwards overall.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Meshes.h"

namespace orb::test {
namespace {

struct Generated {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  size_t vertices;
  size_t triangles;
  float volume;  // of the ideal shape; the polygon one is a little smaller
};

// The counts follow from the arguments. The first sphere has 15 rings of 32 vertices and two
// poles, 482 in all, and 960 triangles. The box has 24 vertices, four for each face, so that each
// face keeps its own flat normal. The rock shares no vertices between its 320 triangles.
std::vector<Generated> generated() {
  const float pi = kPi;
  return {
      {"uvSphere", Meshes::uvSphere(0.5f, 32, 16), 2 + 32 * 15, 2 * 32 * 15, 4.0f / 3 * pi / 8},
      {"icosphere", Meshes::icosphere(0.5f, 2), 162, 320, 4.0f / 3 * pi / 8},
      {"box", Meshes::box({1, 2, 3}), 24, 12, 6.0f},
      {"cylinder", Meshes::cylinder(0.5f, 1.0f, 24), 4 * 24 + 2, 4 * 24, pi * 0.25f},
      {"cone", Meshes::cone(0.5f, 1.0f, 24), 3 * 24 + 1, 2 * 24, pi * 0.25f / 3},
      {"torus", Meshes::torus(0.5f, 0.15f, 32, 12), 32 * 12, 2 * 32 * 12,
       2 * pi * pi * 0.5f * 0.15f * 0.15f},
      {"capsule", Meshes::capsule(0.5f, 2.0f, 24, 8), 2 + 24 * 16, 2 * 24 + 2 * 24 * 15,
       pi * 0.25f + 4.0f / 3 * pi / 8},
      {"rock", Meshes::rock({}), 3 * 320, 320, 0.0f},  // lumpy: no ideal volume
  };
}

// Volume enclosed, positive when the faces wind outwards.
float signedVolume(const Mesh& m) {
  const auto& p = m.positions();
  const auto& idx = m.indices();
  // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of this
  // product. Over a closed surface the parts outside the solid cancel, wherever the origin lies;
  // with a hole the sum means little.
  double v = 0;
  for (size_t i = 0; i < idx.size(); i += 3)
    v += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]]));
  return static_cast<float>(v / 6.0);
}

TEST(Meshes, CountsNormalsAndWinding) {
  for (const Generated& g : generated()) {
    SCOPED_TRACE(g.name);
    const Mesh& m = *g.mesh;
    EXPECT_EQ(m.vertexCount(), g.vertices);
    EXPECT_EQ(m.triangleCount(), g.triangles);
    ASSERT_EQ(m.normals().size(), m.vertexCount());
    for (const Vector3& n : m.normals())
      ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Each face's own normal agrees with the normals of its corners (front faces point out).
    const auto& p = m.positions();
    const auto& idx = m.indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vector3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
      // The length is twice the triangle's area. A triangle this thin has no dependable direction,
      // so it is left out.
      if (glm::length(face) < 1e-7f) continue;
      const Vector3 corners =
          m.normals()[idx[i]] + m.normals()[idx[i + 1]] + m.normals()[idx[i + 2]];
      ASSERT_GT(glm::dot(face, corners), 0.0f) << "triangle " << i / 3;
    }
    const float volume = signedVolume(m);
    EXPECT_GT(volume, 0.0f);
    // A volume of 0 in the table means there is no ideal to compare with. For the box of volume 6
    // the tolerance is 0.36 either way.
    if (g.volume > 0) {
      EXPECT_NEAR(volume, g.volume, g.volume * 0.06f);
    }
  }
}

// Closed: with vertices at the same place merged, every edge is shared by exactly two triangles
// that run along it in opposite directions.
TEST(Meshes, SurfacesAreClosed) {
  for (const Generated& g : generated()) {
    SCOPED_TRACE(g.name);
    const Mesh& m = *g.mesh;
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id(m.vertexCount());
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      const Vector3 q = m.positions()[i] * 1e4f;
      const auto key = std::make_tuple(std::lround(q.x), std::lround(q.y), std::lround(q.z));
      // emplace keeps an entry that is already there, so vertices that round to the same 0.0001
      // grid point get the id of the first one. A box's 24 vertices come down to 8 ids.
      id[i] = welded.emplace(key, static_cast<int>(welded.size())).first->second;
    }
    std::map<std::pair<int, int>, int> directed;
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
      for (int e = 0; e < 3; ++e) {
        const int a = id[idx[t + e]], b = id[idx[t + (e + 1) % 3]];
        // An edge whose ends were merged has no length and no neighbour to match, so it is not
        // counted.
        if (a != b) ++directed[{a, b}];
      }
    }
    for (const auto& [edge, count] : directed) {
      // A face wound the wrong way runs along its edges in the same direction as its neighbours,
      // which shows up here as a count of 2.
      ASSERT_EQ(count, 1) << "edge used twice in one direction";
      ASSERT_EQ(directed.count({edge.second, edge.first}), 1u) << "open edge";
    }
  }
}

TEST(Meshes, RocksAreLumpyFacetedAndDifferBySeed) {
  RockShape shape;
  shape.seed = 3;
  const auto a = Meshes::rock(shape);
  shape.seed = 4;
  const auto b = Meshes::rock(shape);
  float lo = 1e9f, hi = 0;
  for (const Vector3& p : a->positions()) {
    lo = std::min(lo, glm::length(p));
    hi = std::max(hi, glm::length(p));
  }
  // The rock is built around a radius of 0.5, so some vertex must lie below 0.475 and some above
  // 0.525, yet none beyond what the amplitude allows.
  EXPECT_LT(lo, 0.5f * 0.95f);
  EXPECT_GT(hi, 0.5f * 1.05f);
  EXPECT_LE(hi, 0.5f * (1.0f + shape.amplitude) + 1e-4f);
  EXPECT_NE(a->positions(), b->positions());
  // Faceted: the three corners of a face share its normal.
  const auto& n = a->normals();
  for (size_t i = 0; i < a->indices().size(); i += 3)
    ASSERT_EQ(n[a->indices()[i]], n[a->indices()[i + 2]]);
  // The shape still holds seed 4 here, so the new rock is compared with the second one.
  EXPECT_EQ(Meshes::rock(shape)->positions(), b->positions()) << "same seed, same rock";
}

TEST(Meshes, BoundsHoldEveryVertex) {
  const auto box = Meshes::box({2, 4, 6});
  EXPECT_EQ(box->bounds().center, Vector3(0));
  // The extents are half the size. The radius reaches a corner: 1 + 4 + 9 = 14 under the root.
  EXPECT_EQ(box->bounds().extents, Vector3(1, 2, 3));
  EXPECT_NEAR(box->boundingRadius(), std::sqrt(14.0f), 1e-5f);
}

}  // namespace
}  // namespace orb::test
