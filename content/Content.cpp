#include "content/Content.h"

#include "content/assets/BodyAssets.h"
#include "content/assets/EnemyAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/scenes/MainScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace orb::content {

void registerAll(Scene& scene) {
  registerBodies(scene);
  registerGeneration(scene);  // after the bodies' templates: stand-ins fill only free names
  registerEnemies(scene);
  registerMainScene(scene);  // after the placement rules it streams
}

void installSystems(Engine& engine, bool speakers) {
  if (!engine.system<RenderSystem>()) engine.addSystem<RenderSystem>();
  // Before the sound: a press handled in the UI's frame step clicks in the same frame.
  if (!engine.system<UiSystem>()) engine.addSystem<UiSystem>();
  if (!engine.system<PhysicsWorld>()) engine.addSystem<PhysicsWorld>();
  if (!engine.system<AudioSystem>()) {
    engine.addSystem<AudioSystem>(speakers ? AudioOutput::Speakers : AudioOutput::Silent);
  }
}

const char* startScene() {
  return "MainScene";
}

}  // namespace orb::content
