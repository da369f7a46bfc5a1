/*
 * Scales a reference screen to fit the real one, and registers the canvas with the current
 * UiSystem, if any, while active.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace orb {

float Canvas::scaleFor(Vector2 screen, Vector2 reference) {
  if (reference.x <= 0 || reference.y <= 0) return 1.0f;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::onActivate() {
  if (UiSystem* ui = UiSystem::current()) ui->add(*this);
}

void Canvas::onDeactivate() {
  if (UiSystem* ui = UiSystem::current()) ui->remove(*this);
}

}  // namespace orb
