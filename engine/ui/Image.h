#pragma once
// A filled rectangle: its colour alone, or a picture (a texture or a region of one) tinted by the
// colour. Plain-coloured images may have rounded corners (drawn anti-aliased at the screen's
// resolution); pictures are drawn square.
#include "engine/ui/UiElement.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class Image : public Graphic {
  ORB_COMPONENT(Image)
 public:
  Image() = default;
  explicit Image(Color c, float radius = 0.0f) : cornerRadius(radius) { color = c; }
  Image(const Image&) = default;

  UiKind uiKind() const override { return UiKind::Image; }

  Sprite sprite;                // none: the plain colour
  float cornerRadius = 0.0f;    // canvas units; clamped to half the shorter side
  bool preserveAspect = false;  // fit the picture inside the rectangle, centred, uncut
};

}  // namespace orb
