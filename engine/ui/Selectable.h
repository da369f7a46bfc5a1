#pragma once
// Base of the controls the pointer works: buttons and toggles. A control shows its state by
// tinting everything drawn on its object and below it (its background and its label alike) with
// the state's colour.
//
// States: Disabled while not interactable; Pressed while a pointer that went down on it is held
// over it; Highlighted while the mouse hovers over it; Normal otherwise. A control that is not
// interactable still takes pointer input (a touch on a greyed-out button is a touch on the UI, not
// on the game) but never reacts to it.
#include <cstdint>

#include "engine/ui/UiElement.h"

namespace orb {

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{1.08f, 1.08f, 1.08f, 1};  // channels above 1 brighten, up to white
  Color pressed{0.72f, 0.72f, 0.76f, 1};
  Color disabled{0.55f, 0.55f, 0.58f, 0.55f};
  const Color& of(SelectionState s) const;
};

class Selectable : public UiElement {
 public:
  Selectable() = default;
  Selectable(const Selectable& other)
      : UiElement(other), interactable(other.interactable), colors(other.colors) {}

  bool interactable = true;
  ColorBlock colors;

  SelectionState state() const {
    return interactable
               ? (pressed_ ? SelectionState::Pressed
                           : (hovered_ ? SelectionState::Highlighted : SelectionState::Normal))
               : SelectionState::Disabled;
  }
  Color tint() const { return colors.of(state()); }

 protected:
  void onDeactivate() override;

 private:
  friend class PointerRouter;
  // A pointer that went down on it is held over it / the mouse is over it (set by the UI system
  // each frame; never copied).
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace orb
