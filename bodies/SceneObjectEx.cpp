/*
 * Lays a circle's points into a container's line renderer from a shared table of unit cosines and
 * sines, scaled by the radius. The table is built on first use and only read afterwards, so later
 * circles cost no trigonometry.
 */
#include "bodies/SceneObjectEx.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace orb {

namespace {
constexpr float kDegToRad = 0.017453292f;

// cos and sin of every whole degree 0..360, computed once: every orbit of every system uses them.
struct UnitCircle {
  std::array<float, SceneObjectEx::kCirclePoints> cos{}, sin{};
  UnitCircle() {
    for (int i = 0; i < SceneObjectEx::kCirclePoints; ++i) {
      // At i = 90 the angle is about 1.5708 rad, so the point drawn lands near (0, 0, radius).
      const float angle = static_cast<float>(i * 360 / 360) * kDegToRad;
      cos[static_cast<size_t>(i)] = static_cast<float>(std::cos(static_cast<double>(angle)));
      sin[static_cast<size_t>(i)] = static_cast<float>(std::sin(static_cast<double>(angle)));
    }
  }
};
const UnitCircle& unitCircle() {
  static const UnitCircle circle;
  return circle;
}
}  // namespace

void SceneObjectEx::DrawCircle(GameObject& container, float radius, float lineWidth,
                               MaterialRef material) {
  LineRenderer* line = container.get<LineRenderer>();
  if (!line) return;
  line->useWorldSpace = false;
  line->startWidth = lineWidth;
  line->endWidth = lineWidth;
  const UnitCircle& circle = unitCircle();
  // Sized to match the table, since the loop below indexes both by the same i.
  std::vector<Vector3> points(kCirclePoints);
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = Vector3(circle.cos[i] * radius, 0.0f, circle.sin[i] * radius);
  line->setPositions(std::move(points));
  line->setMaterial(std::move(material));
}

}  // namespace orb
