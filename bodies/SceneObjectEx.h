#pragma once
// Drawing helpers on scene objects.
#include "engine/render/Material.h"

namespace orb {

class GameObject;

class SceneObjectEx {
 public:
  // Draws a closed circle of `radius` around the container's origin, in its local x-z plane, with
  // the container's LineRenderer: 361 points, one per degree, the last repeating the first; local
  // coordinates, so the circle scales and turns with the container. Does nothing when the
  // container has no LineRenderer.
  static void DrawCircle(GameObject& container, float radius, float lineWidth,
                         MaterialRef material);

  static constexpr int kCirclePoints = 361;
};

}  // namespace orb
