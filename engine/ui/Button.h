#pragma once
// A push button. Its press listeners run when a pointer that went down on the button is released
// over it while it is interactable; released elsewhere (or turned into a scroll drag) the press is
// cancelled. Listeners run in the order they were added. A copy of a button (a template's) copies
// its listeners.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class Button : public Selectable {
  ORB_COMPONENT(Button)
 public:
  Button() = default;
  Button(const Button&) = default;

  UiKind uiKind() const override { return UiKind::Button; }

  UiEvent<> onClick;

  // What a completed press does: the listeners, if the button is interactable.
  void press();
};

}  // namespace orb
