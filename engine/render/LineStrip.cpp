#include "engine/render/LineStrip.h"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {

inline Vector3 safeNormalize(const Vector3& v, const Vector3& fallback) {
  const float len2 = glm::dot(v, v);
  return len2 > 1e-20f ? v / std::sqrt(len2) : fallback;
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The side direction at a point: across the line and across the view (toEye of any length).
inline Vector3 sideOf(const Vector3& dir, const Vector3& toEye) {
  Vector3 s = glm::cross(dir, toEye);
  float len2 = glm::dot(s, s);
  if (len2 < 1e-12f) {  // seen end-on
    s = glm::cross(dir, std::fabs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    len2 = glm::dot(s, s);
    if (len2 < 1e-12f) return Vector3(1, 0, 0);  // no direction at all (repeated points)
  }
  return s / std::sqrt(len2);
}

}  // namespace

void LineStrip::build(const std::vector<Vector3>& pts, const LineStyle& style, const Vector3& eye,
                      std::vector<LineVertex>& vertices, std::vector<std::uint32_t>& indices) {
  const size_t n = pts.size();
  if (n < 2) return;
  // A last point on the first (to rounding: circles are made by cos and sin of 360 degrees)
  // closes the line.
  const float firstSegment = glm::length(pts[1] - pts[0]);
  const bool repeatsFirst = n > 2 && glm::length(pts.back() - pts.front()) <= 1e-3f * firstSegment;
  const bool closed = style.loop || repeatsFirst;
  // With a loop the band goes on back to the first point: one more point, the first again.
  const size_t count = style.loop && !repeatsFirst ? n + 1 : n;
  const auto point = [&](size_t i) -> const Vector3& { return pts[i < n ? i : i - n]; };

  // Segment i runs from point i to point i + 1: its unit direction and the length so far.
  thread_local std::vector<Vector3> dirs;
  thread_local std::vector<float> along;
  dirs.resize(count - 1);
  along.resize(count);
  along[0] = 0.0f;
  for (size_t i = 0; i + 1 < count; ++i) {
    const Vector3 d = point(i + 1) - point(i);
    const float len = std::sqrt(glm::dot(d, d));
    dirs[i] = len > 1e-10f ? d / len : Vector3(0.0f);
    along[i + 1] = along[i] + len;
  }
  const float total = along[count - 1];
  const float invTotal = total > 0.0f ? 1.0f / total : 0.0f;

  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.resize(vertices.size() + 2 * count);
  LineVertex* out = vertices.data() + base;
  for (size_t i = 0; i < count; ++i) {
    const Vector3& p = point(i);
    // The segments on either side; at the ends of a closed line they come from the other end.
    const Vector3* in = i > 0 ? &dirs[i - 1] : (closed ? &dirs[count - 2] : nullptr);
    const Vector3* outDir = i + 1 < count ? &dirs[i] : (closed ? &dirs[0] : nullptr);
    Vector3 dir = in && outDir ? *in + *outDir : (outDir ? *outDir : *in);
    dir = safeNormalize(dir, outDir ? *outDir : *in);
    const Vector3 side = sideOf(dir, eye - p);  // sideOf normalises: eye - p need not be
    float scale = 1.0f;
    // Mitre: at a bend the band widens so each segment keeps its width; sharp bends are capped.
    if (in && outDir) scale = 1.0f / std::max(std::fabs(glm::dot(dir, *in)), 0.25f);
    const float t = along[i] * invTotal;
    const float half = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t) * scale;
    const Color c = lerp(style.startColor, style.endColor, t);
    out[2 * i] = {p + side * half, c};
    out[2 * i + 1] = {p - side * half, c};
  }
  const size_t firstIndex = indices.size();
  indices.resize(firstIndex + 6 * (count - 1));
  std::uint32_t* idx = indices.data() + firstIndex;
  for (size_t i = 0; i + 1 < count; ++i) {
    const auto a = base + static_cast<std::uint32_t>(2 * i);
    idx[6 * i + 0] = a;
    idx[6 * i + 1] = a + 1;
    idx[6 * i + 2] = a + 2;
    idx[6 * i + 3] = a + 1;
    idx[6 * i + 4] = a + 3;
    idx[6 * i + 5] = a + 2;
  }
}

}  // namespace orb
