#pragma once
// A vertically scrolling view. The object's own rectangle is the viewport: everything below it is
// clipped to it (drawing and pointer input alike). Its first child is the content, moved up and
// down by its anchored position's y: dragged with a pointer (with inertia after release), turned
// with the mouse wheel, and always clamped so the content's top never drops below the viewport's
// top and, when it is taller than the viewport, its bottom never rises above the viewport's
// bottom. Content shorter than the viewport sits at the top.
//
// A drag that starts on a button inside the view cancels the button's press once the pointer has
// moved past the UI's drag threshold. Scrolling runs on real time, so it works while the game is
// paused (time scale 0).
#include "engine/ui/UiElement.h"

namespace orb {

class RectTransform;

class ScrollRect : public UiElement {
  ORB_COMPONENT(ScrollRect)
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other)
      : UiElement(other),
        inertia(other.inertia),
        decelerationRate(other.decelerationRate),
        scrollSensitivity(other.scrollSensitivity) {}

  UiKind uiKind() const override { return UiKind::ScrollRect; }

  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the coasting speed left after one second
  float scrollSensitivity = 90.0f;  // canvas units per wheel notch

  // The content: the first child's RectTransform; null when there is none.
  RectTransform* content() const;
  // Canvas units per second, positive moving the content up (towards later items).
  float velocity() const { return velocity_; }
  void stopMovement() { velocity_ = 0.0f; }
  bool dragging() const { return dragging_; }

 private:
  friend class PointerRouter;
  friend class UiSystem;
  float velocity_ = 0.0f;
  bool dragging_ = false;
  float pendingDrag_ = 0.0f;   // screen pixels dragged this frame (up is positive)
  float pendingWheel_ = 0.0f;  // wheel notches this frame
};

}  // namespace orb
