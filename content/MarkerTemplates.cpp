/*
 * Gives each marker name that is still free a root template with one "Model" template made under
 * it.
 */
#include "content/MarkerTemplates.h"

#include "engine/scene/Scene.h"

namespace orb::content {

void registerMarkerTemplates(Scene& scene) {
  for (const char* name : kMarkerTemplateNames) {
    if (scene.findTemplate(name)) continue;
    GameObject& root = scene.createTemplate(name);
    scene.createTemplate("Model", root);
    scene.registerTemplate(name, root);
  }
}

}  // namespace orb::content
