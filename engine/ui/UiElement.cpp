/*
 * Marks the UI layout stale when an element activates or deactivates, provided a UiSystem exists.
 */
#include "engine/ui/UiElement.h"

#include "engine/ui/UiSystem.h"

namespace orb {

void UiElement::onActivate() {
  if (UiSystem* ui = UiSystem::current()) ui->markDirty();
}

void UiElement::onDeactivate() {
  if (UiSystem* ui = UiSystem::current()) ui->markDirty();
}

}  // namespace orb
