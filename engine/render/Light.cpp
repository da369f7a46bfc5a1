/*
 * Adds an activated light to the current RenderSystem, if there is one, and removes it on
 * deactivation.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace orb {

void Light::onActivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->add(*this);
}

void Light::onDeactivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->remove(*this);
}

}  // namespace orb
