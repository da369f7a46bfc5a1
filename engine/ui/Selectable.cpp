#include "engine/ui/Selectable.h"

namespace orb {

const Color& ColorBlock::of(SelectionState s) const {
  switch (s) {
    case SelectionState::Highlighted:
      return highlighted;
    case SelectionState::Pressed:
      return pressed;
    case SelectionState::Disabled:
      return disabled;
    case SelectionState::Normal:
      break;
  }
  return normal;
}

void Selectable::onDeactivate() {
  // A hidden control forgets its press: shown again, it looks normal.
  pressed_ = hovered_ = false;
  UiElement::onDeactivate();
}

}  // namespace orb
