/*
 * Updates isOn_, then the check mark, then runs the listeners, which therefore see both settled.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"

namespace orb {

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  syncGraphic();
  if (notify) onValueChanged.invoke(on);
}

void Toggle::press() {
  if (interactable && enabled) setIsOn(!isOn_);
}

// Compares first, so setActive runs only when the mark disagrees.
void Toggle::syncGraphic() {
  if (graphicName.empty()) return;
  if (GameObject* mark = gameObject().findChild(graphicName); mark && mark->activeSelf() != isOn_)
    mark->setActive(isOn_);
}

}  // namespace orb
