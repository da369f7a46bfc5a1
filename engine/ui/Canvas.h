#pragma once
// The root of a UI tree: the whole screen, in canvas units. The canvas keeps a portrait reference
// screen (1080 x 1920 by default) on the window: it scales by the smaller of width / reference
// width and height / reference height, so the reference screen always fits, centred anchors stay
// centred and stretching anchors reach the window's edges. On a wide desktop window the canvas is
// therefore wider than the reference, never taller than the window.
//
// Canvases draw in increasing sortingOrder (equal ones in the order they were activated), after
// the 3D scene; later ones are on top and win pointer input. A Canvas inside another canvas's tree
// is part of that tree, laid out by its RectTransform like any object.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace orb {

class Canvas : public Component {
  ORB_COMPONENT(Canvas)
 public:
  Canvas() = default;
  Canvas(const Canvas& other)
      : Component(other),
        referenceResolution(other.referenceResolution),
        sortingOrder(other.sortingOrder) {}

  Vector2 referenceResolution{1080.0f, 1920.0f};
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of the given size in pixels.
  static float scaleFor(Vector2 screenPixels, Vector2 reference);
  float scaleFor(Vector2 screenPixels) const { return scaleFor(screenPixels, referenceResolution); }

 protected:
  void onActivate() override;
  void onDeactivate() override;
};

}  // namespace orb
