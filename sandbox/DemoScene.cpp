/*
 * Registers a builder for a scene of five spinners and a blinker. One behaviour turns its object
 * by frame time, the other runs an endless coroutine from Start. The templates are made at
 * registration, before the builder looks one up by name.
 */
#include "sandbox/DemoScene.h"

#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"

namespace orb::sandbox {

void DemoSpinner::Update() {
  transform().rotate({0, degreesPerSecond * Engine::current().time.deltaTime, 0}, Space::World);
}

void DemoBlinker::Start() {
  startRoutine(Blink());
}

Routine DemoBlinker::Blink() {
  while (true) {
    co_await seconds(interval);
    GameObject& light = gameObject().child(0);
    light.setActive(!light.activeSelf());
    ++flips;
  }
}

void registerDemoScene(Scene& scene) {
  GameObject& spinnerTemplate = scene.createTemplate("Spinner");
  spinnerTemplate.add<DemoSpinner>();
  scene.createTemplate("Marker", spinnerTemplate);
  scene.registerTemplate("DemoSpinner", spinnerTemplate);

  Scene::registerBuilder(kDemoScene, [](Scene& s) {
    GameObject& root = s.create("Demo");
    GameObject* spinner = s.findTemplate("DemoSpinner");
    for (int i = 0; i < 5; ++i) {
      GameObject& copy =
          s.instantiate(*spinner, {i * 2.0f, 0, 0}, kIdentity, root, Attach::KeepWorld);
      // Raises the speed copy by copy, from 45 degrees a second to 225 for the fifth.
      copy.get<DemoSpinner>()->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
    }
    GameObject& blinker = s.create("Blinker", root);
    blinker.add<DemoBlinker>();
    s.create("Light", blinker);
  });
}

}  // namespace orb::sandbox
