#pragma once
// The rectangle of a UI object, relative to its parent's rectangle (or, on a Canvas object, the
// whole screen; its own values are ignored there). Units are canvas units: pixels of the
// 1080 x 1920 reference screen.
//
//   anchorMin, anchorMax   corners of the anchor box, as fractions of the parent's rectangle;
//                          equal anchors pin a point, different ones stretch with the parent
//   sizeDelta              the size minus the anchor box's size (the size itself when pinned)
//   pivot                  the point of the rectangle (fractions of its size) that the anchored
//                          position places, and that the object's scale works about
//   anchoredPosition       the pivot's offset from the anchor point (the pivot's place in the
//                          anchor box); this *is* the x and y of the object's Transform local
//                          position, so copying a template "at (x, y, 0)" under a parent keeping
//                          local values sets it
//
// The Transform's local scale (x, y) scales the rectangle and everything below it about the
// pivot. Rotation and z are ignored by the UI. An object without a RectTransform inside a canvas
// is laid out as if it stretched over its parent (anchors 0..1, no offsets): a plain group.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class RectTransform : public Component {
  ORB_COMPONENT(RectTransform)
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);

  // The lower-left and upper-right corners' offsets from the anchor box's corners.
  Vector2 offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition() + sizeDelta * (Vector2(1.0f) - pivot); }
  void setOffsets(Vector2 offsetMin, Vector2 offsetMax);

  // Shorthands for the usual set-ups.
  // Pinned to one anchor point: anchors = pivot = `anchor`, at `position`, of `size`.
  void place(Vector2 anchor, Vector2 position, Vector2 size);
  // Stretched over the parent, inset by the given margins (canvas units).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in this object's own units, given its parent's (same units), before any scale:
  // the layout rule above as a function.
  UiRect rectIn(const UiRect& parentRect) const;

  // Results of the last layout (zero before the object was first laid out).
  // Screen pixels, origin bottom left, scale applied.
  const UiRect& screenRect() const { return screenRect_; }
  // The rectangle's size in its own units.
  Vector2 rectSize() const { return rectSize_; }

 private:
  friend class UiLayout;
  UiRect screenRect_{};
  Vector2 rectSize_{0.0f};
};

}  // namespace orb
