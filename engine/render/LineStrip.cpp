#include "engine/render/LineStrip.h"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {

Vector3 safeNormalize(const Vector3& v, const Vector3& fallback) {
  const float len2 = glm::dot(v, v);
  return len2 > 1e-20f ? v / std::sqrt(len2) : fallback;
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The side direction of a segment: across it and across the view.
Vector3 sideOf(const Vector3& dir, const Vector3& toEye) {
  Vector3 s = glm::cross(dir, toEye);
  if (glm::dot(s, s) < 1e-12f) s = glm::cross(dir, Vector3(0, 1, 0));  // seen end-on
  if (glm::dot(s, s) < 1e-12f) s = glm::cross(dir, Vector3(1, 0, 0));
  return glm::normalize(s);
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
  const auto point = [&](size_t i) -> const Vector3& { return pts[i % n]; };

  std::vector<float> along(count, 0.0f);
  for (size_t i = 1; i < count; ++i)
    along[i] = along[i - 1] + glm::length(point(i) - point(i - 1));
  const float total = along.back();

  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (size_t i = 0; i < count; ++i) {
    const Vector3& p = point(i);
    // Neighbours; at the ends of a closed line they come from the other end.
    const Vector3* prev = i > 0 ? &point(i - 1) : (closed ? &point(count - 2) : nullptr);
    const Vector3* next = i + 1 < count ? &point(i + 1) : (closed ? &point(1) : nullptr);
    const Vector3 toEye = safeNormalize(eye - p, Vector3(0, 1, 0));
    const Vector3 dirIn = prev ? safeNormalize(p - *prev, Vector3(0)) : Vector3(0);
    const Vector3 dirOut = next ? safeNormalize(*next - p, Vector3(0)) : Vector3(0);
    const Vector3 dir = safeNormalize(dirIn + dirOut, dirOut != Vector3(0) ? dirOut : dirIn);
    Vector3 side = sideOf(dir, toEye);
    float scale = 1.0f;
    // Mitre: keep the band's width across each segment at a bend; sharp bends are capped.
    if (glm::dot(dirIn, dirIn) > 0 && glm::dot(dirOut, dirOut) > 0) {
      const Vector3 segSide = sideOf(dirIn, toEye);
      scale = 1.0f / std::max(std::fabs(glm::dot(side, segSide)), 0.25f);
    }
    const float t = total > 0.0f ? along[i] / total : 0.0f;
    const float half = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t) * scale;
    const Color c = lerp(style.startColor, style.endColor, t);
    vertices.push_back({p + side * half, c});
    vertices.push_back({p - side * half, c});
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    const auto a = base + static_cast<std::uint32_t>(2 * i);
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

}  // namespace orb
