#pragma once
// Draws a polyline (the orbit circles) as a camera-facing band, with the renderer's material; or,
// with `segments`, many short lines in one renderer: the points in pairs, each pair a band of its
// own with the widths and colours running from its first point to its second (an odd last point
// draws nothing).
// Positions are in the object's local space (scaled and turned with it) or in world space.
// Widths are world units and are not scaled by the transform. Lines are not lit: a lit material
// draws as its base colour plus emission, as particles do.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"

namespace orb {

class LineRenderer : public Renderer {
  ORB_COMPONENT(LineRenderer)
 public:
  LineRenderer() = default;
  LineRenderer(const LineRenderer&) = default;

  bool useWorldSpace = true;
  bool loop = false;
  bool segments = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};  // multiplied with the material's colour
  Color endColor{1, 1, 1, 1};

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; fewer drop the last ones.
  void setPositionCount(int count);
  void setPosition(int index, const Vector3& position);
  Vector3 getPosition(int index) const;
  void setPositions(std::vector<Vector3> positions);
  const std::vector<Vector3>& positions() const { return positions_; }
  // Tints, one a point, multiplied into the colours at their points (so one renderer can draw
  // lines of many brightnesses); none, or fewer than the points, tint nothing.
  void setPointTints(std::vector<Color> tints) { tints_ = std::move(tints); }
  const std::vector<Color>& pointTints() const { return tints_; }
  void setWidth(float width) { startWidth = endWidth = width; }

  LineStyle style() const;
  // The positions in world space, as drawn now.
  void worldPositions(std::vector<Vector3>& out) const;
  // World-space sphere around every position (centre, radius), for culling.
  Vector4 worldSphere() const;

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class RenderSystem;
  void boundsChanged() { ++pointsVersion_; }

  RenderSlot slot_;
  std::vector<Vector3> positions_;
  std::vector<Color> tints_;
  std::uint64_t pointsVersion_ = 1;
  // Local sphere of the points, recomputed when they change.
  mutable Vector4 localSphere_{0.0f};
  mutable std::uint64_t localSphereVersion_ = 0;
};

}  // namespace orb
