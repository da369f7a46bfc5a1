/*
 * Generates primitive meshes around the origin, with y as the axis of the round ones. A generator
 * clamps its counts, adds positions with normals to a Builder, joins them into faces by index, and
 * moves the arrays into a Mesh with make(), which leaves the Builder spent. Vertices must be added
 * before the faces that use them, because tri() reads their normals to choose the winding.
 * Surfaces made of rows share latLong(), and subdivided ones share unitIcosphere(). Where an edge
 * must look sharp, its vertices are repeated with another normal.
 */
#include "engine/render/Meshes.h"

#include <stb_perlin.h>  // noise displacement of the rocks

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace orb {

namespace {

// Collects vertices and triangles. Triangles are wound from the vertex normals, so every generator
// below only has to say which three vertices make a face.
struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<std::uint32_t> indices;

  std::uint32_t vertex(const Vector3& p, const Vector3& n) {
    positions.push_back(p);
    // Callers may pass a normal of any length except zero, which has no direction to normalise.
    normals.push_back(glm::normalize(n));
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // A face whose cross product points against its corners' summed normals is turned round by
    // swapping two corners. The normals must therefore point outwards, or the face ends up inside
    // out.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // a-b on one edge, c-d on the opposite one, a across from c.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Both triangles share the diagonal b-c, so the corners go in row by row and not round the
    // outline.
    tri(a, b, c);
    tri(b, d, c);
  }
  std::shared_ptr<Mesh> make(const char* name) {
    return std::make_shared<Mesh>(std::move(positions), std::move(normals), std::move(indices),
                                  name);
  }
};

// Angle 0 lies on +x and a quarter turn on +z.
Vector3 onCircle(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A closed latitude-longitude surface: a pole on top, rows of `segments` vertices, a pole below.
// rowY / rowRadius / rowNormalY describe each row; the row normal is (cos, ny, sin) scaled.
struct Row {
  float y;
  float radius;
  Vector3 normalScale;  // x and z scale the radial part, y is the vertical part
};

// Rows run from top to bottom and there must be at least one, since the bottom fan uses
// rows.size() - 1. The result has 2 + rows * segments vertices and 2 * rows * segments triangles:
// 3 rows of 8 give 26 and 48.
void latLong(Builder& b, int segments, const std::vector<Row>& rows, float topY, float bottomY) {
  const std::uint32_t top = b.vertex({0, topY, 0}, {0, 1, 0});
  std::vector<std::uint32_t> first(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    first[r] = static_cast<std::uint32_t>(b.positions.size());
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Row& row = rows[r];
      b.vertex(onCircle(a, row.radius, row.y), {std::cos(a) * row.normalScale.x, row.normalScale.y,
                                                std::sin(a) * row.normalScale.z});
    }
  }
  const std::uint32_t bottom = b.vertex({0, bottomY, 0}, {0, -1, 0});
  const auto at = [&](size_t r, int j) {
    // The modulo joins the last column to the first, so no seam vertices are repeated.
    return first[r] + static_cast<std::uint32_t>(j % segments);
  };
  for (int j = 0; j < segments; ++j) {
    b.tri(top, at(0, j), at(0, j + 1));
    for (size_t r = 0; r + 1 < rows.size(); ++r)
      b.quad(at(r, j), at(r, j + 1), at(r + 1, j), at(r + 1, j + 1));
    b.tri(bottom, at(rows.size() - 1, j), at(rows.size() - 1, j + 1));
  }
}

// Unit icosphere: positions on the unit sphere, triangles by index.
void unitIcosphere(int subdivisions, std::vector<Vector3>& pts, std::vector<std::uint32_t>& tris) {
  // The golden ratio: with it the twelve corners below form a regular icosahedron of 20 faces.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vector3& p : pts)
    p = glm::normalize(p);
  tris = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
          4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
          6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  // Each pass splits every triangle into four, so the counts go 20, 80, 320 and reach 81920 after
  // six passes.
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
    const auto mid = [&](std::uint32_t a, std::uint32_t b) {
      // The sorted pair makes edge a-b and edge b-a the same key, so two neighbouring triangles
      // share one midpoint. Separate midpoints would leave creases in a smooth rock, whose normals
      // are averaged over shared vertices.
      const auto key = std::minmax(a, b);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      pts.push_back(glm::normalize(pts[a] + pts[b]));
      const auto index = static_cast<std::uint32_t>(pts.size() - 1);
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<std::uint32_t> next;
    next.reserve(tris.size() * 4);
    for (size_t i = 0; i < tris.size(); i += 3) {
      const std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
      const std::uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one, each keeping the parent's turning direction.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    tris = std::move(next);
  }
}

float rockNoise(const Vector3& p, const RockShape& s) {
  float sum = 0.0f, amp = 1.0f, freq = s.frequency, norm = 0.0f;
  for (int o = 0; o < std::max(1, s.octaves); ++o) {
    // The seed moves the sample far along the noise field; stb's own seed only picks 256 tables.
    const float off = static_cast<float>(s.seed) * 17.13f + static_cast<float>(o) * 31.7f;
    sum += amp *
           stb_perlin_noise3(p.x * freq + off, p.y * freq - off, p.z * freq + off * 0.5f, 0, 0, 0);
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  // Dividing by the summed weights keeps the strength about the same for any octave count: three
  // octaves weigh 1 + 0.5 + 0.25 = 1.75.
  return sum / norm;
}

}  // namespace

std::shared_ptr<Mesh> Meshes::uvSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  // Two rings leave one row between the poles, the least latLong() accepts.
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int i = 1; i < rings; ++i) {
    // The poles are left out, as latLong() adds them: 4 rings give rows at 45, 90 and 135 degrees.
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    rows.push_back({std::cos(phi) * radius,
                    std::sin(phi) * radius,
                    {std::sin(phi), std::cos(phi), std::sin(phi)}});
  }
  Builder b;
  latLong(b, segments, rows, radius, -radius);
  return b.make("UvSphere");
}

std::shared_ptr<Mesh> Meshes::icosphere(float radius, int subdivisions) {
  std::vector<Vector3> pts;
  std::vector<std::uint32_t> tris;
  unitIcosphere(std::clamp(subdivisions, 0, 6), pts, tris);
  Builder b;
  // Vertices go in in the order of pts, so the indices in tris fit the Builder unchanged.
  for (const Vector3& p : pts)
    b.vertex(p * radius, p);
  for (size_t i = 0; i < tris.size(); i += 3)
    b.tri(tris[i], tris[i + 1], tris[i + 2]);
  return b.make("Icosphere");
}

std::shared_ptr<Mesh> Meshes::rock(const RockShape& s) {
  std::vector<Vector3> pts;
  std::vector<std::uint32_t> tris;
  unitIcosphere(std::clamp(s.subdivisions, 0, 6), pts, tris);
  std::vector<Vector3> displaced(pts.size());
  // Each point moves along its own radius: with radius 2, amplitude 0.2 and noise -0.5 it ends at
  // 2 * 0.9 = 1.8.
  for (size_t i = 0; i < pts.size(); ++i)
    displaced[i] = pts[i] * (s.radius * (1.0f + s.amplitude * rockNoise(pts[i], s)));
  Builder b;
  if (!s.flatShaded) {
    // The sphere's normals serve here only to wind the faces outwards; they are replaced below,
    // once the triangles exist.
    for (size_t i = 0; i < pts.size(); ++i)
      b.vertex(displaced[i], pts[i]);
    for (size_t i = 0; i < tris.size(); i += 3)
      b.tri(tris[i], tris[i + 1], tris[i + 2]);
    auto mesh = b.make("Rock");
    mesh->recalculateNormals();  // the normals of the lumps, not of the sphere
    return mesh;
  }
  // Flat shading needs one normal per face, so each triangle gets three vertices of its own and
  // none are shared.
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vector3 &p0 = displaced[tris[i]], &p1 = displaced[tris[i + 1]],
                  &p2 = displaced[tris[i + 2]];
    Vector3 n = glm::cross(p1 - p0, p2 - p0);
    // Faces keep facing out of the undisplaced sphere even where the noise folds them steeply.
    if (glm::dot(n, pts[tris[i]] + pts[tris[i + 1]] + pts[tris[i + 2]]) < 0.0f) n = -n;
    const std::uint32_t a = b.vertex(p0, n), c = b.vertex(p1, n), d = b.vertex(p2, n);
    // Where n was negated, tri() swaps two corners, so the winding follows the normal.
    b.tri(a, c, d);
  }
  return b.make("Rock");
}

std::shared_ptr<Mesh> Meshes::box(const Vector3& size) {
  const Vector3 h = size * 0.5f;
  Builder b;
  // Each face: its normal and two axes spanning it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  // Four vertices per face, 24 in all, because each cube corner needs three different normals.
  for (const auto& f : faces) {
    const Vector3 n = f[0], u = f[1], v = f[2];
    std::uint32_t q[4];
    for (int k = 0; k < 4; ++k) {
      // The bits of k choose the signs, so q[0]-q[1] is one edge and q[2]-q[3] the opposite one,
      // the order quad() expects.
      const float su = (k & 1) ? 1.0f : -1.0f, sv = (k & 2) ? 1.0f : -1.0f;
      // The bracket is a corner of the cube from -1 to 1, scaled per axis. For size (2, 4, 6), the
      // +y face and k = 1 it is (1, 1, -1), which becomes (1, 2, -3).
      q[k] = b.vertex((n + u * su + v * sv) * h, n);
    }
    b.quad(q[0], q[1], q[2], q[3]);
  }
  return b.make("Box");
}

std::shared_ptr<Mesh> Meshes::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float hy = height * 0.5f;
  Builder b;
  // Adds one circle of vertices and returns the index of its first. Side rings get radial normals
  // and ignore capNormal; cap rings use it for every vertex.
  const auto ring = [&](float y, bool side, const Vector3& capNormal) {
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      b.vertex(onCircle(a, radius, y), side ? onCircle(a, 1.0f, 0.0f) : capNormal);
    }
    return first;
  };
  const auto at = [&](std::uint32_t first, int j) {
    return first + static_cast<std::uint32_t>(j % segments);
  };
  // Each rim exists twice, once for the side and once for the cap, so the light breaks sharply at
  // the edge.
  const std::uint32_t sideTop = ring(hy, true, {}), sideBottom = ring(-hy, true, {});
  const std::uint32_t capTop = ring(hy, false, {0, 1, 0}), capBottom = ring(-hy, false, {0, -1, 0});
  const std::uint32_t centreTop = b.vertex({0, hy, 0}, {0, 1, 0});
  const std::uint32_t centreBottom = b.vertex({0, -hy, 0}, {0, -1, 0});
  for (int j = 0; j < segments; ++j) {
    b.quad(at(sideTop, j), at(sideTop, j + 1), at(sideBottom, j), at(sideBottom, j + 1));
    b.tri(centreTop, at(capTop, j), at(capTop, j + 1));
    b.tri(centreBottom, at(capBottom, j), at(capBottom, j + 1));
  }
  return b.make("Cylinder");
}

std::shared_ptr<Mesh> Meshes::cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float hy = height * 0.5f;
  Builder b;
  // The side's normal leans up by the slope: (height, radius) rotated out of the axis.
  const auto sideNormal = [&](float a) {
    // With height 3 and radius 4 the normal at angle 0 is (3, 4, 0). The side there runs along
    // (-4, 3, 0) and the dot product is 0, so they are perpendicular.
    return Vector3(std::cos(a) * height, radius, std::sin(a) * height);
  };
  const auto step = 2.0f * kPi / static_cast<float>(segments);
  std::vector<std::uint32_t> side(static_cast<size_t>(segments)),
      cap(static_cast<size_t>(segments));
  for (int j = 0; j < segments; ++j) {
    const float a = step * static_cast<float>(j);
    // The base circle is stored twice, as the side and the cap need different normals at the same
    // place.
    side[static_cast<size_t>(j)] = b.vertex(onCircle(a, radius, -hy), sideNormal(a));
    cap[static_cast<size_t>(j)] = b.vertex(onCircle(a, radius, -hy), {0, -1, 0});
  }
  const std::uint32_t centre = b.vertex({0, -hy, 0}, {0, -1, 0});
  for (int j = 0; j < segments; ++j) {
    const size_t k = static_cast<size_t>(j), k1 = static_cast<size_t>((j + 1) % segments);
    // One tip vertex per face, with the face's middle normal, so the shading stays smooth.
    const std::uint32_t tip =
        b.vertex({0, hy, 0}, sideNormal(step * (static_cast<float>(j) + 0.5f)));
    b.tri(tip, side[k], side[k1]);
    b.tri(centre, cap[k], cap[k1]);
  }
  return b.make("Cone");
}

std::shared_ptr<Mesh> Meshes::torus(float radius, float tubeRadius, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  Builder b;
  for (int i = 0; i < segments; ++i) {
    const float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 out = onCircle(u, 1.0f, 0.0f);
    for (int j = 0; j < sides; ++j) {
      const float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      const Vector3 n = out * std::cos(v) + Vector3(0, std::sin(v), 0);
      // out * radius is the centre of the tube and n leads from it to the surface: radius 3 and
      // tube radius 1 put the vertices 2 to 4 from the axis.
      b.vertex(out * radius + n * tubeRadius, n);
    }
  }
  const auto at = [&](int i, int j) {
    // Relies on the loops above adding all sides of one segment before the next. Both indices
    // wrap, which closes the ring and the tube.
    return static_cast<std::uint32_t>((i % segments) * sides + (j % sides));
  };
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j)
      b.quad(at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
  }
  return b.make("Torus");
}

std::shared_ptr<Mesh> Meshes::capsule(float radius, float height, int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  // The height includes both caps: height 2 and radius 0.5 leave 0.5 here. A height under twice
  // the radius gives 0, and the shape becomes a sphere of that radius, taller than asked.
  const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  std::vector<Row> rows;
  // Upper cap down to its equator, then the lower cap from its equator: the two equator rows
  // bound the straight part.
  for (int i = 1; i <= ringsPerCap; ++i) {
    // Starts at 1 to skip the pole and ends exactly on the equator: two rings give 45 and 90
    // degrees.
    const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(ringsPerCap);
    rows.push_back({half + std::cos(phi) * radius,
                    std::sin(phi) * radius,
                    {std::sin(phi), std::cos(phi), std::sin(phi)}});
  }
  for (int i = 0; i < ringsPerCap; ++i) {
    const float phi =
        0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(ringsPerCap);
    // Starts on the equator and stops short of the lower pole. Both equator rows have level
    // normals, so the straight wall between them shades like a cylinder.
    rows.push_back({-half + std::cos(phi) * radius,
                    std::sin(phi) * radius,
                    {std::sin(phi), std::cos(phi), std::sin(phi)}});
  }
  Builder b;
  latLong(b, segments, rows, half + radius, -half - radius);
  return b.make("Capsule");
}

}  // namespace orb
