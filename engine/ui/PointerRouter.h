#pragma once
// Pointer input for the UI, one frame at a time, against that frame's layout. Each finger (the
// mouse's left button is finger 0) is followed from the frame it goes down to the frame it ends:
//
//   down      on the topmost node that takes pointer input; the nearest control at or above it is
//             pressed if interactable; the nearest scroll view above it is held (and stops
//             coasting);
//   moved     past the drag threshold inside a scroll view: the press is cancelled and the view
//             follows the finger from then on;
//   released  over the pressed control (it or something inside it is the topmost node there) and
//             still interactable: the control's press runs (listeners, toggle flip); elsewhere
//             nothing; a drag lets the view coast;
//   cancelled (or gone from the input without ending): nothing.
//
// A finger that goes down and ends within one frame is a whole tap. Presses run after the frame's
// pointers are all handled, in the order they happened. The mouse hovers controls and turns the
// wheel of the scroll view under it.
#include <vector>

#include "engine/core/Ids.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace orb {

class UiLayout;

class PointerRouter {
 public:
  // Returns whether a control was pressed (its listeners may have changed anything).
  bool process(const Input& input, const UiLayout& layout, float dragThresholdPixels);
  // Forgets every finger (scene load, lost focus).
  void cancelAll();
  int activePointers() const { return static_cast<int>(pointers_.size()); }

 private:
  struct Pointer {
    int fingerId = 0;
    ComponentId pressed;  // the control a release may press
    ComponentId scroll;   // the scroll view it may drag
    Vector2 start{0.0f}, last{0.0f};
    bool dragging = false;
    bool seen = false;
  };
  Pointer begin(const Touch& touch, const UiLayout& layout);
  void move(Pointer& p, Vector2 position, float threshold);
  void release(Pointer& p, const UiLayout& layout);
  void cancel(Pointer& p);
  bool over(const UiLayout& layout, Vector2 position, ComponentId control) const;
  void clearLooks();

  std::vector<Pointer> pointers_;
  std::vector<ComponentId> looked_;  // controls whose pressed/hovered flags were set last frame
  std::vector<ComponentId> clicks_;  // scratch
};

}  // namespace orb
