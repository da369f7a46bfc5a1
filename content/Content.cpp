#include "content/Content.h"

#include "content/DemoScene.h"
#include "engine/scene/Scene.h"

namespace orb::content {

void registerAll(Scene& scene) {
  registerDemoScene(scene);
}

const char* startScene() {
  return Scene::hasBuilder("MainScene") ? "MainScene" : kDemoScene;
}

}  // namespace orb::content
