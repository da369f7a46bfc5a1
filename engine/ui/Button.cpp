/*
 * Runs the click listeners while the button is interactable and enabled.
 */
#include "engine/ui/Button.h"

namespace orb {

void Button::press() {
  if (interactable && enabled) onClick.invoke();
}

}  // namespace orb
