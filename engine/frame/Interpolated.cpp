/*
 * Lists the component with the current engine's interpolation while active; activation also
 * discards its recorded step pose.
 */
#include "engine/frame/Interpolated.h"

#include "engine/frame/Engine.h"

namespace orb {

void Interpolated::onActivate() {
  recorded_ = false;
  if (Engine* e = Engine::tryCurrent()) e->interpolation.add(*this);
}

void Interpolated::onDeactivate() {
  if (Engine* e = Engine::tryCurrent()) e->interpolation.remove(*this);
}

}  // namespace orb
