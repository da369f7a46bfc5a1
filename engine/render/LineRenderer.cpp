/*
 * Holds a line's points and derives from them the world-space positions and the bounding sphere.
 * Every edit of the points bumps a version counter, and worldSphere() rebuilds its cached local
 * sphere only when that counter has moved. The transform and the widths are applied on each call,
 * so they may change without touching the cache.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace orb {

void LineRenderer::setPositionCount(int count) {
  positions_.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f));
  boundsChanged();
}

void LineRenderer::setPosition(int index, const Vector3& position) {
  // at() throws on a bad index, and a negative one becomes a huge size_t and throws too, before
  // the version moves.
  positions_.at(static_cast<size_t>(index)) = position;
  boundsChanged();
}

Vector3 LineRenderer::getPosition(int index) const {
  return positions_.at(static_cast<size_t>(index));
}

void LineRenderer::setPositions(std::vector<Vector3> positions) {
  positions_ = std::move(positions);
  boundsChanged();
}

LineStyle LineRenderer::style() const {
  return {startWidth, endWidth, startColor, endColor, loop};
}

void LineRenderer::worldPositions(std::vector<Vector3>& out) const {
  out.clear();
  if (useWorldSpace) {
    out = positions_;
    return;
  }
  const Matrix4& m = transform().localToWorldMatrix();
  out.reserve(positions_.size());
  for (const Vector3& p : positions_)
    out.emplace_back(m * Vector4(p, 1.0f));
}

Vector4 LineRenderer::worldSphere() const {
  // The versions start at 0 and 1, so the first call always computes.
  if (localSphereVersion_ != pointsVersion_) {
    Vector3 lo(0.0f), hi(0.0f);
    if (!positions_.empty()) lo = hi = positions_[0];
    for (const Vector3& p : positions_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Vector3 c = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const Vector3& p : positions_)
      r2 = std::max(r2, glm::dot(p - c, p - c));
    localSphere_ = Vector4(c, std::sqrt(r2));
    localSphereVersion_ = pointsVersion_;
  }
  const float halfWidth = 0.5f * std::max(startWidth, endWidth);
  if (useWorldSpace) return Vector4(Vector3(localSphere_), localSphere_.w + halfWidth);
  const Matrix4& m = transform().localToWorldMatrix();
  const float s = std::sqrt(
      std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                glm::dot(Vector3(m[2]), Vector3(m[2]))}));
  // Only the radius is scaled, as widths are world units: radius 2, scale 3 and width 0.1 give
  // 6.05.
  return Vector4(Vector3(m * Vector4(Vector3(localSphere_), 1.0f)), localSphere_.w * s + halfWidth);
}

void LineRenderer::onActivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->add(*this);
}

void LineRenderer::onDeactivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->remove(*this);
}

}  // namespace orb
