#include "content/Content.h"

#include "content/BodyAssets.h"
#include "content/DemoScene.h"
#include "content/PlacementAssets.h"
#include "engine/scene/Scene.h"

namespace orb::content {

void registerAll(Scene& scene) {
  registerDemoScene(scene);
  registerBodies(scene);
  registerGeneration(scene);  // after the bodies' templates: stand-ins fill only free names
}

const char* startScene() {
  return Scene::hasBuilder("MainScene") ? "MainScene" : kDemoScene;
}

}  // namespace orb::content
